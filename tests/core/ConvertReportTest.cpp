// The texts of a run's failed files: the list that ends the run's message,
// and the converter's words.
#include "ConvertReport.h"

#include <gtest/gtest.h>

namespace {

TEST(ConvertReportTest, ListNamesTenThenCountsTheRestAndNamesTheLog)
{
    std::vector<ConvertReport::Failure> failures;
    for (int i = 1; i <= 12; ++i)
        failures.push_back({wxString::Format("f%d.mp4", i),
                            wxString::Format("first\n  last of %d  \n\n", i)});
    failures[1].reason = "";
    wxString expected = "f1.mp4: last of 1\nf2.mp4: failed\n";
    for (int i = 3; i <= 10; ++i)
        expected += wxString::Format("f%d.mp4: last of %d\n", i, i);
    expected += "and 2 more\n\nDetails are in /home/u/Log/20260101.log";
    EXPECT_EQ(ConvertReport::FailureList(failures, "/home/u/Log/20260101.log"), expected);

    failures.resize(1);
    EXPECT_EQ(ConvertReport::FailureList(failures, ""), "f1.mp4: last of 1\n");
    // The cut gives the whole line; a log that could not be written is not named.
    const auto mark = [](const wxString& name, const wxString& rest) { return "<" + name + rest + ">"; };
    EXPECT_EQ(ConvertReport::FailureList(failures, "/home/u/Log/20260101.log", 1, mark,
                                         "/home/u/Log: Read-only file system"),
              "<f1.mp4: last of 1>\n\nThe log could not be written: /home/u/Log: Read-only file system");
}

TEST(ConvertReportTest, EngineTextThatIsNotUtf8KeepsItsBytes)
{
    EXPECT_EQ(ConvertReport::FromEngine("caf\xc3\xa9: gone"), wxString::FromUTF8("caf\xc3\xa9: gone"));
    EXPECT_EQ(ConvertReport::FromEngine("caf\xe9: gone"), wxString::FromUTF8("caf\xc3\xa9: gone"));
    EXPECT_EQ(ConvertReport::FromEngine(nullptr), "");
}

}  // namespace
