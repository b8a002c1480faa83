// Scripts' own files: fopen and the commands on its ids, whole-file reads, filetest, sysFile
// and getFileList, each in the scratch folder. Script text in, exact output, messages and
// success out; what lands on the disk is checked beside.
#include "batch_test_support.h"

#include <filesystem>
#include <sys/stat.h>

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;

using FileIo = BatchTest;

// Writes "Hello there\nMEL user\n" to a.txt with fopen "w", as every read case starts.
const std::string kHello = "$f = `fopen \"a.txt\" \"w\"`; fprint $f \"Hello there\\nMEL user\\n\"; "
                           "fclose $f;\n";

TEST_F(FileIo, OpenReadAndWrite) {
    const Case cases[] = {
        {"lines with their line ends, then nothing; feof once a read met the end",
         kHello + "$f = `fopen \"a.txt\" \"r\"`; print(feof($f));\nprint(`fgetline $f`); "
                  "print(`fgetline $f`);\nprint(feof($f)); print(size(`fgetline $f`)); "
                  "print(feof($f)); fclose $f;",
         "0Hello there\nMEL user\n001", ""},
        {"ids count from 1 and are not given again",
         "fopen \"a.txt\" \"w\";\nfclose 1;\nfopen \"a.txt\" \"r\";\nfopen \"b.txt\";",
         "// Result: 1 //\n// Result: 2 //\n// Result: 3 //\n", ""},
        {"words by white space, then by given separators",
         "$f = `fopen \"a.txt\" \"w\"`; fprint $f \"Hello there\\nMEL-Dev-+Using+fgetword\\n\"; "
         "fclose $f;\n$f = `fopen \"a.txt\" \"r\"`;\n"
         "string $w; while (size($w = `fgetword $f`) > 0) print($w + \"|\");\n"
         "frewind $f; while (size($w = `fgetword $f \"+-\"`) > 0) print($w + \"|\");",
         "Hello|there|MEL-Dev-+Using+fgetword|Hello there\nMEL|Dev|Using|fgetword\n|", ""},
        {"frewind starts again and forgets the end",
         kHello + "$f = `fopen \"a.txt\" \"r\"`; fgetline $f; fgetline $f; fgetline $f;\n"
                  "print(feof($f)); frewind $f; print(feof($f)); print(`fgetline $f`);",
         "// Result: Hello there\n //\n// Result: MEL user\n //\n// Result:  //\n10Hello there\n",
         ""},
        {"a appends; w starts the file again",
         kHello + "$f = `fopen \"a.txt\" \"a\"`; fprint $f \"more\\n\"; fclose $f;\n"
                  "print(freadAllText(\"a.txt\"));\n"
                  "$f = `fopen \"a.txt\" \"w\"`; fprint $f 42; fclose $f; "
                  "print(freadAllText(\"a.txt\"));",
         "Hello there\nMEL user\nmore\n42", ""},
        {"r+ reads and writes the same file",
         kHello + "$f = `fopen \"a.txt\" \"r+\"`; print(`fgetline $f`); fprint $f \"mel\"; "
                  "frewind $f; fgetword $f; fgetword $f; print(`fgetword $f`); fclose $f;",
         "Hello there\n// Result: Hello //\n// Result: there //\nmel", ""},
        {"without a mode, fopen writes (and empties the file)",
         kHello + "$f = `fopen \"a.txt\"`; fclose $f; print(filetest(\"-s\", \"a.txt\"));", "0",
         ""},
        {"binary values round trip: int, float, string, vector",
         "$f = `fopen \"b.bin\" \"w\"`; fwrite $f 7; fwrite $f 2.5; fwrite $f \"hi\"; "
         "fwrite $f <<1, 2, 3>>; fclose $f;\n"
         "$f = `fopen \"b.bin\" \"r\"`;\nfread $f 0;\nfread $f 0.5;\nfread $f \"\";\n"
         "fread $f <<0.5, 0, 0>>;\nfread $f 0;\nfeof $f;",
         "// Result: 7 //\n// Result: 2.5 //\n// Result: hi //\n// Result: 1 2 3 //\n"
         "// Result: 0 //\n// Result: 1 //\n",
         ""},
        {"a string read stops at 1024 bytes",
         "$f = `fopen \"b.bin\" \"w\"`; string $s; for ($i = 0; $i < 1030; ++$i) $s += \"x\"; "
         "fwrite $f $s; fclose $f;\n$f = `fopen \"b.bin\" \"r\"`; "
         "print(size(`fread $f \"\"`) + \" \" + size(`fread $f \"\"`));",
         "1024 6", ""},
        {"reading past the end gives empty values",
         "$f = `fopen \"a.txt\" \"w\"`; fclose $f; $f = `fopen \"a.txt\" \"r\"`;\n"
         "print(size(`fgetline $f`) + size(`fgetword $f`) + size(`fread $f \"\"`));\n"
         "fread $f 0;\nfeof $f;",
         "0// Result: 0 //\n// Result: 1 //\n", ""},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(FileIo, RefusedOpensAndIds) {
    std::filesystem::create_directory("sub");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    write("kept.txt", "kept");
    const Case cases[] = {
        {"an unknown mode is an error", "fopen \"a.txt\" \"x\";", "",
         "// Error: line 1: fopen: unknown mode \"x\": use \"r\", \"w\" or \"a\", optionally "
         "followed by \"+\". //\n",
         false},
        {"a mode with more than the + is unknown", "fopen \"a.txt\" \"rw\";", "",
         "// Error: line 1: fopen: unknown mode \"rw\": use \"r\", \"w\" or \"a\", optionally "
         "followed by \"+\". //\n",
         false},
        {"a missing file gives 0 and says why", "fopen \"missing.txt\" \"r\";", "// Result: 0 //\n",
         "// Warning: line 1: fopen: cannot open \"missing.txt\": No such file or directory. "
         "//\n"},
        {"so does a missing folder", "fopen \"nowhere/a.txt\" \"w\";", "// Result: 0 //\n",
         "// Warning: line 1: fopen: cannot open \"nowhere/a.txt\": No such file or directory. "
         "//\n"},
        {"a folder is no file, to read or to write", "fopen \"sub\" \"r\";\nfopen \"sub\" \"a\";",
         "// Result: 0 //\n// Result: 0 //\n",
         "// Warning: line 1: fopen: cannot open \"sub\": it is a folder, not a regular file. //\n"
         "// Warning: line 2: fopen: cannot open \"sub\": it is a folder, not a regular file. "
         "//\n"},
        {"nor a FIFO (which would wait for a writer)",
         "fopen \"fifo\" \"r\";\nfopen \"fifo\" \"w\";", "// Result: 0 //\n// Result: 0 //\n",
         "// Warning: line 1: fopen: cannot open \"fifo\": it is a FIFO, not a regular file. //\n"
         "// Warning: line 2: fopen: cannot open \"fifo\": it is a FIFO, not a regular file. //\n"},
        {"nor a device", "fopen \"/dev/null\" \"w\";", "// Result: 0 //\n",
         "// Warning: line 1: fopen: cannot open \"/dev/null\": it is a device, not a regular "
         "file. //\n"},
        {"an id never given", "fprint 7 \"x\";", "",
         "// Error: line 1: fprint: file id 7 is not open (fopen gives the ids; fclose ends "
         "them). //\n",
         false},
        {"a closed id, also closed again",
         "$f = `fopen \"a.txt\" \"w\"`; fclose $f;\ncatch(`fgetline $f`);\nfclose $f;",
         "// Result: 1 //\n",
         "// Error: line 2: fgetline: file id 1 is not open (fopen gives the ids; fclose ends "
         "them). //\n"
         "// Error: line 3: fclose: file id 1 is not open (fopen gives the ids; fclose ends "
         "them). //\n",
         false},
        {"no reading what was opened for writing, nor the reverse",
         "$f = `fopen \"kept.txt\" \"r\"`; catch(`fprint $f \"x\"`);\n"
         "$g = `fopen \"a.txt\" \"a\"`; fgetline $g;",
         "// Result: 1 //\n",
         "// Error: line 1: fprint: file id 1 (\"kept.txt\") is open for reading only. //\n"
         "// Error: line 2: fgetline: file id 2 (\"a.txt\") is open for writing only. //\n",
         false},
        {"fread and fwrite take one value", "$f = `fopen \"a.txt\" \"w\"`; fwrite $f 1 2;", "",
         "// Error: line 1: fwrite takes a file id and one int, float, string or vector. //\n",
         false},
    };
    for (const Case& c : cases)
        check(c);
    EXPECT_EQ(read("kept.txt"), "kept");
    EXPECT_TRUE(std::filesystem::is_directory("sub"));
}

TEST_F(FileIo, SessionEndClosesWhatIsOpen) {
    // Written out whole though the script never closed it; the next session counts from 1.
    check({"left open", "$f = `fopen \"a.txt\" \"w\"`; fprint $f \"left open\";", "", ""});
    EXPECT_EQ(read((root_ / "a.txt").string()), "left open");
    check({"ids again", "fopen \"a.txt\" \"r\";", "// Result: 1 //\n", ""});
}

TEST_F(FileIo, WholeFiles) {
    write("lines.txt", "a\r\nb\n\nc");
    std::filesystem::create_directory("sub");
    const Case cases[] = {
        {"lines without their ends; a last line without one counts",
         "string $l[] = freadAllLines(\"lines.txt\"); print(size($l) + \"\\n\"); print $l;",
         "4\na\nb\n\nc\n", ""},
        {"text as it is", "print(size(freadAllText(\"lines.txt\")));", "7", ""},
        {"an empty file has no lines",
         "fclose(fopen(\"e.txt\", \"w\")); print(size(freadAllLines(\"e.txt\")));", "0", ""},
        {"a missing file is an error", "freadAllText \"missing.txt\";", "",
         "// Error: line 1: freadAllText: cannot read \"missing.txt\": No such file or "
         "directory. //\n",
         false},
        {"so is a folder", "freadAllLines \"sub\";", "",
         "// Error: line 1: freadAllLines: cannot read \"sub\": it is a folder, not a regular "
         "file. //\n",
         false},
    };
    for (const Case& c : cases)
        check(c);
}

// Reads longer than a string may be are errors before anything is kept (limits made small).
TEST_F(FileIo, ReadsBoundedByTheStringLimit) {
    write("long.txt", std::string(40, 'x') + "\n");
    std::ostringstream out, err;
    {
        Session session(out, err);
        session.interpreter().setValueLimits(100, 16);
        EXPECT_FALSE(session.runCommands("catch(freadAllText(\"long.txt\"));\n"
                                         "$f = `fopen \"long.txt\" \"r\"`;\n"
                                         "catch(`fgetword $f`);\nfrewind $f; fgetline $f;"));
    }
    EXPECT_EQ(out.str(), "// Result: 1 //\n// Result: 1 //\n");
    EXPECT_EQ(err.str(),
              "// Error: line 1: freadAllText: the text is longer than a string may be (16 "
              "bytes). //\n"
              "// Error: line 3: fgetword: the text is longer than a string may be (16 bytes). //\n"
              "// Error: line 4: fgetline: the text is longer than a string may be (16 bytes). "
              "//\n");
}

// A session whose interpreter may not touch files (as the fuzz targets run) refuses them all.
TEST_F(FileIo, NothingWhereFileAccessIsOff) {
    std::ostringstream out, err;
    {
        Session session(out, err);
        session.interpreter().setFileAccess(false);
        EXPECT_FALSE(session.runCommands("catch(`fopen \"a.txt\" \"w\"`);\n"
                                         "catch(`sysFile -makeDir \"d\"`);\nfiletest -e \".\";"));
    }
    EXPECT_EQ(err.str(), "// Error: line 1: fopen: file access is off in this session. //\n"
                         "// Error: line 2: sysFile: file access is off in this session. //\n"
                         "// Error: line 3: filetest: file access is off in this session. //\n");
    EXPECT_FALSE(std::filesystem::exists("a.txt"));
    EXPECT_FALSE(std::filesystem::exists("d"));
}

TEST_F(FileIo, FileTest) {
    write("full.txt", "x");
    write("empty.txt", "");
    std::filesystem::create_directory("sub");
    std::filesystem::create_symlink("full.txt", "link");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    const Case cases[] = {
        {"kinds",
         "filetest -f full.txt; filetest -f sub; filetest -d sub; filetest -p fifo; "
         "filetest -f fifo;",
         "// Result: 1 //\n// Result: 0 //\n// Result: 1 //\n// Result: 1 //\n// Result: 0 //\n",
         ""},
        {"existence and size",
         "filetest -e sub; filetest -e missing; filetest -s full.txt; filetest -s empty.txt;",
         "// Result: 1 //\n// Result: 0 //\n// Result: 1 //\n// Result: 0 //\n", ""},
        {"links, by each of their flags; -f follows them",
         "filetest -l link; filetest -h link; filetest -L link; filetest -l full.txt; "
         "filetest -f link;",
         "// Result: 1 //\n// Result: 1 //\n// Result: 1 //\n// Result: 0 //\n// Result: 1 //\n",
         ""},
        {"permissions", "filetest -r full.txt; filetest -x sub; filetest -r missing;",
         "// Result: 1 //\n// Result: 1 //\n// Result: 0 //\n", ""},
        {"one test at a time", "filetest -f -d sub;", "",
         "// Error: line 1: filetest takes one test flag (-r, -w, -x, -f, -d, -e, -s, -l ...). "
         "//\n",
         false},
        {"and one is needed", "filetest sub;", "",
         "// Error: line 1: filetest needs a test flag (-r, -w, -x, -f, -d, -e, -s, -l ...). //\n",
         false},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(FileIo, SysFile) {
    write("a.txt", "alpha");
    std::filesystem::create_directories("full/inner");
    const Case cases[] = {
        {"makeDir makes the whole path, and a folder there already is fine",
         "sysFile -makeDir \"x/y/z\"; sysFile -md \"x/y\"; filetest -d \"x/y/z\";",
         "// Result: 1 //\n// Result: 1 //\n// Result: 1 //\n", ""},
        {"but not over a file", "sysFile -makeDir \"a.txt\";", "// Result: 0 //\n",
         "// Warning: line 1: sysFile: cannot make \"a.txt\": a file of that name is there. //\n"},
        {"copy NEW FROM, then rename NEW OLD, then delete",
         "sysFile -copy \"b.txt\" \"a.txt\"; print(freadAllText(\"b.txt\") + \"\\n\");\n"
         "sysFile -rename \"c.txt\" \"b.txt\"; filetest -e \"b.txt\"; "
         "print(freadAllText(\"c.txt\") + \"\\n\");\nsysFile -delete \"c.txt\"; filetest -e "
         "\"c.txt\";",
         "// Result: 1 //\nalpha\n// Result: 1 //\n// Result: 0 //\nalpha\n// Result: 1 //\n"
         "// Result: 0 //\n",
         ""},
        {"-move is -rename", "sysFile -move \"m.txt\" \"a.txt\"; sysFile -mov \"a.txt\" \"m.txt\";",
         "// Result: 1 //\n// Result: 1 //\n", ""},
        {"delete takes files only, never a folder",
         "sysFile -delete \"full\";\nsysFile -delete \"missing\";",
         "// Result: 0 //\n// Result: 0 //\n",
         "// Warning: line 1: sysFile: cannot delete \"full\": it is a folder. //\n"
         "// Warning: line 2: sysFile: cannot delete \"missing\": No such file or directory. //\n"},
        {"removeEmptyDir removes only empty folders",
         "sysFile -removeEmptyDir \"full\";\nsysFile -red \"a.txt\";\n"
         "sysFile -red \"full/inner\"; filetest -d \"full/inner\";",
         "// Result: 0 //\n// Result: 0 //\n// Result: 1 //\n// Result: 0 //\n",
         "// Warning: line 1: sysFile: cannot remove \"full\": Directory not empty. //\n"
         "// Warning: line 2: sysFile: cannot remove \"a.txt\": it is not a folder. //\n"},
        {"copy needs a regular file, and a file to write",
         "sysFile -copy \"n.txt\" \"full\";\nsysFile -copy \"full\" \"a.txt\";",
         "// Result: 0 //\n// Result: 0 //\n",
         "// Warning: line 1: sysFile: cannot copy \"full\": it is a folder, not a regular file. "
         "//\n"
         "// Warning: line 2: sysFile: cannot copy to \"full\": it is a folder, not a regular "
         "file. "
         "//\n"},
        {"a rename onto a folder is refused", "sysFile -rename \"full\" \"a.txt\";",
         "// Result: 0 //\n",
         "// Warning: line 1: sysFile: cannot rename \"a.txt\" to \"full\": it is a folder. //\n"},
        {"one action", "sysFile -delete -makeDir \"q\";", "",
         "// Error: line 1: sysFile takes one of -delete, -rename NEW, -move NEW, -copy NEW, "
         "-makeDir or -removeEmptyDir, and a path. //\n",
         false},
    };
    for (const Case& c : cases)
        check(c);
    EXPECT_EQ(read("a.txt"), "alpha");
    EXPECT_TRUE(std::filesystem::is_directory("full"));
}

TEST_F(FileIo, GetFileList) {
    std::filesystem::create_directories("d/sub");
    for (const char* name : {"d/b.mel", "d/a.mel", "d/c.txt"})
        write(name, "");
    const Case cases[] = {
        {"every name in the folder, files and folders, in name order",
         "getFileList -folder \"d/\"; getFileList -fld \"d\";",
         "// Result: a.mel b.mel c.txt sub //\n// Result: a.mel b.mel c.txt sub //\n", ""},
        {"those matching the pattern", "getFileList -folder \"d/\" -filespec \"*.mel\";",
         "// Result: a.mel b.mel //\n", ""},
        {"a pattern with its own folder", "getFileList -fs \"d/?.txt\";", "// Result: c.txt //\n",
         ""},
        {"a missing folder lists nothing and says why",
         "print(size(`getFileList -folder \"none/\"`));", "0",
         "// Warning: line 1: getFileList: cannot list \"none/\": No such file or directory. //\n"},
        {"nor does a file", "print(size(`getFileList -folder \"d/c.txt\"`));", "0",
         "// Warning: line 1: getFileList: cannot list \"d/c.txt\": Not a directory. //\n"},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
} // namespace qel::batch
