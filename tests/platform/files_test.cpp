/*
 * Exercises file access, ini settings and child processes on real temporary folders and programs.
 * The file tests cover how a host path is resolved and how a whole write replaces its target
 * through a draft. The ini test builds on those writes and compares the stored bytes, and the
 * process test looks at what a child receives and returns.
 */
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/process.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include <unistd.h>

namespace emissor::platform {

using testing::ElementsAre;

TEST(Files, AHostPathFindsItsFileUnderTheDriveRootInAnyCase) {
    const TemporaryFolder drive;
    // The variable ties drive letter Q to the temporary folder, so the Q: paths below land there
    // whatever their slashes or case.
    setenv("EMISSOR_DRIVE_Q", drive.Path().c_str(), 1);
    CreateFolders("Q:\\Notas\\2015\\");
    WriteFileWhole("q:\\NOTAS\\2015\\1-nfe.xml", "first");
    WriteFileWhole("Q:\\notas\\2015\\1-NFe.xml", "second");
    // The second write replaced the first file under its existing spelling. Without the search
    // that ignores case, a case-sensitive folder would now hold two files.
    EXPECT_THAT(ListFiles(drive.Path("Notas/2015")), ElementsAre("1-nfe.xml"));
    EXPECT_EQ(ReadFile("Q:/Notas/2015/1-NFE.XML"), "second");
}

TEST(Files, AFailedWriteRaisesAndLeavesNothingBehind) {
    const TemporaryFolder folder;
    CreateFolders(folder.Path("taken"));
    // The target is a folder, so the write cannot take its place. The final listing is empty
    // although "taken" exists: folders are not listed, and a leftover draft would be.
    EXPECT_THROW(WriteFileWhole(folder.Path("taken"), "x"), EFileError);
    EXPECT_THROW(WriteFileWhole(folder.Path("missing/file"), "x"), EFileError);
    EXPECT_THROW(ReadFile(folder.Path("taken")), EFileError);
    EXPECT_THAT(ListFiles(folder.Path()), ElementsAre());
}

TEST(Files, AWholeWriteNeverGoesThroughALinkPlantedAtItsDraftsName) {
    const TemporaryFolder folder;
    const std::string target = folder.Path("1-nfe.xml");
    AppendToFile(folder.Path("victim"), "the firm's other file");
    // The names that the next drafts of this process would take, each taken in advance by a link.
    for (int n = 0; n < 64; ++n) {
        // A draft is named by target, process id and a counter. Numbers 0 to 63 cover the next
        // draft as long as this process has made fewer than 64.
        const std::string draft = target + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
        // A hard link would let a truncating open overwrite the victim, and a dangling symbolic
        // link would let a creating open make "elsewhere". Both kinds are needed to show that
        // neither happens.
        if (n % 2 == 0)
            ASSERT_EQ(::link(folder.Path("victim").c_str(), draft.c_str()), 0);
        else
            ASSERT_EQ(::symlink(folder.Path("elsewhere").c_str(), draft.c_str()), 0);
    }
    WriteFileWhole(target, "<NFe/>");
    EXPECT_EQ(ReadFile(target), "<NFe/>");
    EXPECT_EQ(ReadFile(folder.Path("victim")), "the firm's other file");
    EXPECT_FALSE(FileExists(folder.Path("elsewhere")));
    // The 2 are the target and the victim, and the 32 are the hard links; the dangling symbolic
    // links are not listed.
    EXPECT_EQ(ListFiles(folder.Path()).size(), 2u + 32u) << "the links stay as they were";
}

TEST(IniFile, WritingChangesOneKeyAndKeepsTheHostsLinesAndCodePage) {
    const TemporaryFolder folder;
    WriteFileWhole(folder.Path("a.ini"),
                   "; host\r\n[General]\r\nName = Jo\xE3o\r\nFlag=yes\r\n\r\n[Other]\r\nKey=1\r\n");
    const IniFile ini(folder.Path("a.ini"));
    // Section and key match in any case, blanks around "=" are dropped, and the byte E3 arrives as
    // UTF-8.
    EXPECT_EQ(ini.ReadString("general", "NAME"), "João");
    // Key exists only under [Other], so the default shows that the search stops at the end of its
    // section.
    EXPECT_EQ(ini.ReadString("General", "Key", "none"), "none");
    EXPECT_FALSE(ini.ReadBool("General", "Flag"));

    ini.WriteBool("General", "Flag", true);
    // A line feed kept in the value would start a new section, so it is written as a space. The
    // new key goes after the last key of its section, before the blank line, and é is stored as
    // the byte E9.
    ini.WriteString("General", "Key", "José\n[Injected]");
    EXPECT_EQ(ReadFile(folder.Path("a.ini")),
              "; host\r\n[General]\r\nName = Jo\xE3o\r\nFlag=1\r\nKey=Jos\xE9 [Injected]\r\n\r\n[Other]\r\nKey=1\r\n");
}

TEST(Process, ArgumentsReachTheProgramUntouchedAndFailuresShow) {
    // A shell would split at ";" and expand "$(b)" and "*"; the argument must arrive as one piece
    // of plain text.
    EXPECT_EQ(RunProgram({"echo", "a; $(b) *"}).output, "a; $(b) *\n");
    // A failing program is a result with its exit status, whereas one that cannot be started
    // raises.
    EXPECT_EQ(RunProgram({"false"}).exitStatus, 1);
    EXPECT_THROW(RunProgram({"/no/such/program"}), EProcessError);

    setenv("EMISSOR_TEST_SECRET", "s", 1);
    setenv("EMISSOR_TEST_SECRET_NOT", "n", 1);
    // The second list names variables withheld from the child. The match is on the whole name, so
    // the longer one with the same beginning must still get through.
    const std::string environment = RunProgram({"env"}, {"EMISSOR_TEST_SECRET"}).output;
    EXPECT_THAT(environment, testing::HasSubstr("EMISSOR_TEST_SECRET_NOT=n\n"));
    EXPECT_THAT(environment, testing::Not(testing::HasSubstr("EMISSOR_TEST_SECRET=")));
    EXPECT_THAT(RunProgram({"env"}).output, testing::HasSubstr("EMISSOR_TEST_SECRET=s"));
}

} // namespace emissor::platform
