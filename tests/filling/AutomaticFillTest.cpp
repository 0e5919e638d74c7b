// What a tab fills without being asked: only pages of the directory's own site,
// and on them, for a while, the fields the page's scripts add.

#include "FillingTestSupport.h"

#include "autofill/FieldRecognizer.h"
#include "filling/DirectorySite.h"
#include "filling/FillCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

TEST(DirectorySiteTest, ASiteIsSchemeHostAndPortWithoutLeadingWww)
{
    const struct {
        const char* url;
        const char* site;
    } cases[] = {
        { "http://www.Dir.example/add.php", "http://dir.example:80" },
        { "HTTPS://dir.example:8443/x?y#z", "https://dir.example:8443" },
        { "http://user:pass@www.dir.example:80", "http://dir.example:80" },
        { "http://127.0.0.1:4000/add", "http://127.0.0.1:4000" },
        { "http://[::1]:4000/add", "http://[::1]:4000" },
        { "http://wwwdir.example/", "http://wwwdir.example:80" },
        { "http://dir.example:80x/", "" },
        { "file:///home/me/demo/submit.html", "file:" },
        { "about:blank#alpha", "about:" },
        { "dir.example/add", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(siteOf(c.url), c.site) << c.url;

    const struct {
        const char* recorded;
        const char* page;
        bool same;
    } pages[] = {
        { "http://www.dir.example/add", "http://dir.example:80/other", true },
        { "http://dir.example/add", "https://www.dir.example/add", true }, // moved to https
        { "https://dir.example/add", "http://dir.example/add", false }, // never back to http
        { "http://dir.example/add", "http://dir.example:8080/add", false },
        { "http://dir.example:8080/add", "https://dir.example:8080/add", false },
        { "https://dir.example/add", "https://dir.example:8443/add", false },
        { "http://127.0.0.1:4000/add", "http://localhost:4000/add", false },
        { "not a url", "not a url", false },
    };
    for (const auto& c : pages)
        EXPECT_EQ(sameSite(c.recorded, c.page), c.same) << c.recorded << " / " << c.page;
}

TEST(DirectorySiteTest, OnlyPagesOfTheDirectorysSiteFillByThemselves)
{
    FillingBench bench;
    bench.loadDatabase(R"(<directory name="Dir" submiturl="http://www.dir.example/submit.php"/>)");
    bench.tab.directoryName = "Dir";
    EXPECT_TRUE(bench.filler.fillsAutomatically(bench.tab, "http://dir.example/step2.php"));
    EXPECT_FALSE(bench.filler.fillsAutomatically(bench.tab, "http://dir.example:8080/step2.php"));
    EXPECT_FALSE(bench.filler.fillsAutomatically(bench.tab, "http://evil.example/dir.example/"));
    bench.tab.directoryName = "";
    EXPECT_FALSE(bench.filler.fillsAutomatically(bench.tab, "http://www.dir.example/submit.php"));
}

TEST(FillCountTest, TheStatusLineSaysHowManyWereFilledAndRecognised)
{
    EXPECT_EQ(fillStatusText({ 9, 6 }), "Filled 9 fields, 6 of them recognised");
    EXPECT_EQ(fillStatusText({ 1, 0 }), "Filled 1 field, 0 of them recognised");
}

TEST(LateFieldsTest, OnlyFieldsNoFillSawAndNobodyEditedAreWritten)
{
    FillingBench bench;
    bench.openDirectory("Dir", { item("title", ControlType::Edit, 0, "#title#") });
    bench.profile.titles = { "Site Title", "Other Title" };
    bench.profile.subcategories = "consulting";
    bench.tab.picks.title = "Site Title";
    bench.tab.category.lastOption = 4;
    const auto labelled = [](FormElement element, const std::string& label, bool offered, bool edited) {
        element.cues.label = label;
        element.offered = offered;
        element.edited = edited;
        return element;
    };
    FormDocumentModel page({
        labelled(input("title", "text", "Site Title"), "Title", true, false),
        labelled(input("old_mail"), "E-mail", true, false),
        labelled(input("typed"), "Website title", false, true),
        labelled(input("title"), "Title", false, false),
        labelled(input("mail"), "E-mail", false, false),
    });
    bench.random.queue({ 1, 1 });
    const int written =
        bench.filler.fillLateFields(page, &FieldRecognizer::shipped(), bench.profile, bench.tab);

    EXPECT_EQ(written, 1);
    EXPECT_THAT(writesOf(page), ElementsAre("mail=owner@site.example"));
    // The title the page shows from the first fill is the one a submission records.
    EXPECT_EQ(bench.tab.picks.title, "Site Title");
    EXPECT_EQ(bench.tab.category.lastOption, 4);

    FormDocumentModel seenBefore({ labelled(input("mail"), "E-mail", true, false) });
    EXPECT_EQ(
        bench.filler.fillLateFields(seenBefore, &FieldRecognizer::shipped(), bench.profile, bench.tab), 0);
    EXPECT_TRUE(seenBefore.writes().empty());
}

} // namespace
