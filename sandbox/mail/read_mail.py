"""Takes a message apart for ReceivedMail, and fails on any defect in its form.

Arguments: the message's file, and a folder for its parts. It prints one tab-separated line for each header (name,
value), for the body (type, file) and for each attachment (name, file).
"""

import email
import email.header
import email.policy
import sys
from pathlib import Path


def decoded(value):
    return str(email.header.make_header(email.header.decode_header(value.replace("\r\n", ""))))


def read(file, folder):
    raw = Path(file).read_bytes()
    if any(len(line) > 998 or b"\n" in line or b"\r" in line for line in raw.split(b"\r\n")):
        sys.exit("a line is too long or does not end with CR LF")
    message = email.message_from_bytes(raw, policy=email.policy.SMTP.clone(raise_on_defect=True))
    for name, value in message.raw_items():
        print("header", name, decoded(value), sep="\t")
    for number, part in enumerate(message.iter_parts()):
        if part.is_attachment():
            content = part.get_payload(decode=True)
            print("attachment", part.get_filename(), number, sep="\t")
        else:
            content = part.get_content().replace("\r\n", "\n").encode()
            print("body", part.get_content_type(), number, sep="\t")
        (Path(folder) / str(number)).write_bytes(content)


if __name__ == "__main__":
    sys.stdout.reconfigure(encoding="utf-8")
    read(*sys.argv[1:])
