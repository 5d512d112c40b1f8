"""The sandbox's mail server, started by MailServer.

Arguments: starttls|implicit|none|open (none, and no login asked), the user, the folder of the messages, and a working
folder that holds identity.pem. It reads the password (of the login and of the key) as one line, prints its port, and
serves until its input ends.
"""

import asyncio
import logging
import ssl
import sys
import warnings
from pathlib import Path

from aiosmtpd.smtp import SMTP, AuthResult


class Mailbox:
    def __init__(self, user, password, folder, work):
        self.login = (user.encode(), password.encode())
        self.folder = folder
        self.work = work

    def authenticate(self, server, session, envelope, mechanism, given):
        (self.work / "login").touch()
        return AuthResult(success=(given.login, given.password) == self.login, handled=False)

    async def handle_MAIL(self, server, session, envelope, address, options):
        if address.startswith("blocked@"):
            return "550 5.7.1 Sender not allowed"
        session.sender = envelope.mail_from = address
        envelope.mail_options = options
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        while (self.work / "hold").exists():
            await asyncio.sleep(0.01)
        if address.startswith("unknown@"):
            return "550 5.1.1 No such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if b"\r\nSubject: spam\r\n" in envelope.content:
            return "554 5.6.0 Message refused"
        trace = [f"Return-Path: <{envelope.mail_from}>"]
        trace += [f"Delivered-To: {address}" for address in envelope.rcpt_tos]
        trace += [f"X-Declared-Size: {option[5:]}" for option in envelope.mail_options if option.startswith("SIZE=")]
        partial = self.folder / "receiving"
        partial.write_bytes("".join(line + "\r\n" for line in trace).encode() + envelope.content)
        partial.rename(self.folder / f"{len(list(self.folder.glob('*.eml'))) + 1:04}.eml")
        return "250 Accepted"

    async def handle_QUIT(self, server, session, envelope):
        return "421 4.3.0 Not now" if getattr(session, "sender", "").startswith("clingy@") else "221 Bye"


async def serve(security, user, folder, work):
    password = sys.stdin.readline().rstrip("\n")
    mailbox = Mailbox(user, password, Path(folder), Path(work))
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(Path(work) / "identity.pem", password=password)
    starttls = security == "starttls"

    def session():
        return SMTP(mailbox, hostname="sandbox.test", authenticator=mailbox.authenticate,
                    auth_required=security != "open", auth_require_tls=starttls, require_starttls=starttls,
                    tls_context=tls if starttls else None)

    loop = asyncio.get_running_loop()
    server = await loop.create_server(session, "127.0.0.1", 0, ssl=tls if security == "implicit" else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)


if __name__ == "__main__":
    # Clients that break off a handshake, and a login without TLS, are what this server is there to meet.
    logging.disable()
    warnings.simplefilter("ignore")
    asyncio.run(serve(*sys.argv[1:]))
