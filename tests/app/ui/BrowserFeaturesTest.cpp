// The main window's browser as a user meets it, against pages served on
// loopback: logins kept over a restart, windows that pages open, sign-in
// requests, a crashed page, downloads, certificate errors, find and zoom.

#include "MainWindowTesting.h"
#include "web/WebTestPages.h"

#include "app/ui/BrowserCommands.h"
#include "app/ui/BrowserTab.h"
#include "app/ui/BrowserTabArea.h"
#include "browser/ui/FindBar.h"
#include "browser/ui/PageNotice.h"
#include "filling/web/FillingWebPage.h"
#include "support/NamedChild.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QWebEngineView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

constexpr int kPageWaitMs = 30000;

BrowserTabArea& tabArea(CQuenlarDlg& window)
{
    return *child<BrowserTabArea>(window, "browserTabs");
}

BrowserTab& currentTab(CQuenlarDlg& window)
{
    BrowserTab* tab = tabArea(window).tab(tabArea(window).currentSlot());
    if (!tab)
        throw MissingChild("no current tab");
    return *tab;
}

QString bodyText(QWebEnginePage& page)
{
    return evaluate(page, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

// Opens the address in a new tab and waits until its page shows the text.
BrowserTab& openAndWaitFor(CQuenlarDlg& window, const std::string& address, const QString& text)
{
    const int slot = tabArea(window).OpenTab(address, "Page", true);
    EXPECT_GE(slot, 0);
    BrowserTab& tab = *tabArea(window).tab(slot);
    EXPECT_TRUE(waitUntil([&] { return bodyText(*tab.page()).contains(text); }, kPageWaitMs))
        << address << " never showed " << text.toStdString() << "; it shows "
        << bodyText(*tab.page()).toStdString();
    return tab;
}

bool hasCookie(const BrowserProfile& browser, const char* name)
{
    for (const QNetworkCookie& cookie : browser.cookies()) {
        if (cookie.name() == name)
            return true;
    }
    return false;
}

// Clicks an element of the page as a person does: pages may open windows on a
// person's click only.
void clickElement(BrowserTab& tab, const char* id)
{
    const QVariantList centre = evaluate(*tab.page(),
        QStringLiteral("(() => { const r = document.getElementById('%1').getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            .arg(QString::fromLatin1(id)))
                                    .toList();
    ASSERT_EQ(centre.size(), 2) << id;
    QWidget* target = tab.view()->focusProxy();
    ASSERT_NE(target, nullptr);
    const QPoint point(centre[0].toInt(), centre[1].toInt());
    QTest::mouseMove(target, point);
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
}

TEST(BrowserFeaturesTest, LoginsOutliveARestartUntilTheSiteIsForgottenOrTheDataCleared)
{
    LoopbackServer server;
    server.handle("/login", [](const httplib::Request&, httplib::Response& response) {
        response.headers.emplace("Set-Cookie", "session=abc; Max-Age=3600; Path=/");
        response.headers.emplace("Set-Cookie", "visit=1; Path=/");
        response.set_content(
            "<html><body><script>localStorage.setItem('k', 'v')</script>signed in</body></html>",
            "text/html");
    });
    server.handle("/who", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(
            "<html><body>cookies: [" + request.get_header_value("Cookie") + "]</body></html>", "text/html");
    });
    server.closeConnectionsAfterEachAnswer();
    server.start();

    MainWindowFixture fixture;
    CQuenlarDlg* window = &fixture.start();
    openAndWaitFor(*window, server.url("/login"), QStringLiteral("signed in"));
    ASSERT_TRUE(waitUntil([&] { return hasCookie(*fixture.browser, "session"); }));
    EXPECT_TRUE(std::filesystem::is_directory(fixture.folder.path("data/browser")));

    // The cookie with a lifetime and the local storage come back; the session cookie does not.
    window = &fixture.restart();
    // Cookies are sign-ins: their folder and the list of their names are the owner's alone.
    EXPECT_EQ(std::filesystem::status(fixture.folder.path("data/browser")).permissions(),
        std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(fixture.folder.path("data/browser/cookie-names.txt")).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(waitUntil([&] { return hasCookie(*fixture.browser, "session"); }, 5000))
        << "mirror after restart";
    BrowserTab* who = &openAndWaitFor(*window, server.url("/who"), QStringLiteral("cookies:"));
    EXPECT_TRUE(waitUntil([&] { return hasCookie(*fixture.browser, "session"); }, 5000))
        << "mirror after load";
    EXPECT_THAT(bodyText(*who->page()).toStdString(), HasSubstr("session=abc"));
    EXPECT_THAT(bodyText(*who->page()).toStdString(), Not(HasSubstr("visit=1")));
    EXPECT_EQ(
        evaluate(*who->page(), QStringLiteral("localStorage.getItem('k')")).toString(), QStringLiteral("v"));

    // "Forget This Site's Cookies" on the current tab.
    window->browserCommands().forgetSiteCookies->trigger();
    EXPECT_EQ(
        fixture.messages.texts(), std::vector<std::string> { "The cookies of 127.0.0.1 were deleted (1)." });
    ASSERT_TRUE(waitUntil([&] { return !hasCookie(*fixture.browser, "session"); }));
    who = &openAndWaitFor(*window, server.url("/who"), QStringLiteral("cookies:"));
    EXPECT_THAT(bodyText(*who->page()).toStdString(), Not(HasSubstr("session=abc")));

    // "Clear browsing data": the cookies at once, the local storage before the next start.
    openAndWaitFor(*window, server.url("/login"), QStringLiteral("signed in"));
    ASSERT_TRUE(waitUntil([&] { return hasCookie(*fixture.browser, "session"); }));
    fixture.browser->clearBrowsingData({ true, true });
    ASSERT_TRUE(waitUntil([&] { return fixture.browser->cookies().isEmpty(); }));
    window = &fixture.restart();
    who = &openAndWaitFor(*window, server.url("/who"), QStringLiteral("cookies:"));
    EXPECT_EQ(bodyText(*who->page()), QStringLiteral("cookies: []"));
    EXPECT_TRUE(evaluate(*who->page(), QStringLiteral("localStorage.getItem('k') === null")).toBool());
    EXPECT_FALSE(fixture.folder.exists("data/browser/clear-site-data"));
}

// Its title looks like markup, which a tab's tool tip must show as it is.
const std::string kPopupPage =
    R"html(<!DOCTYPE html><html><head><title>Add a &lt;b&gt;link&lt;/b&gt;</title></head><body>
<form action="/add.php" method="post"><input name="TITLE"><input type="submit" value="Send"></form>
<a id="link" href="/add.php?from=link" target="_blank" style="display:block;width:200px;height:30px">link</a>
<button id="script" style="width:200px;height:30px" onclick="window.open('/add.php?from=script')">script</button>
<form action="/add.php" method="get" target="_blank"><input type="hidden" name="from" value="form">
<input id="formSend" type="submit" value="form" style="width:200px;height:30px"></form>
</body></html>)html";

QString titleField(BrowserTab& tab)
{
    return evaluate(*tab.page(),
        QStringLiteral(
            "document.getElementsByName('TITLE').length ? document.getElementsByName('TITLE')[0].value "
            ": 'missing'"))
        .toString();
}

// Waits for the tab a page opened, for its page from `from`, and checks it was left unfilled.
BrowserTab& expectOpenedUnfilled(CQuenlarDlg& window, int tabsBefore, const char* from)
{
    BrowserTabArea& tabs = tabArea(window);
    EXPECT_TRUE(
        waitUntil([&] { return child<QTabBar>(tabs, "tabBar")->count() == tabsBefore + 1; }, kPageWaitMs))
        << "no tab for " << from;
    BrowserTab& opened = currentTab(window);
    EXPECT_TRUE(tabs.tabSlots()[opened.slot()].openedByPage);
    EXPECT_TRUE(waitUntil(
        [&] {
            return opened.location().contains(QString::fromLatin1(from)) && opened.progress() < 0
                && titleField(opened) != QStringLiteral("missing");
        },
        kPageWaitMs))
        << opened.location().toStdString();
    // A directory's tab is filled right after its load; this one must stay as it came.
    QTest::qWait(1000);
    EXPECT_EQ(titleField(opened), QString()) << from;
    EXPECT_EQ(tabs.tabSlots()[opened.slot()].fill.directoryName, "");
    EXPECT_EQ(tabs.tabSlots()[opened.slot()].fill.picks.title, "");
    return opened;
}

TEST(BrowserFeaturesTest, WindowsThatPagesOpenBecomeTabsThatAreNeverFilled)
{
    LoopbackServer server;
    std::mutex lock;
    std::string rootReferer;
    server.handle("/", [&](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard guard(lock);
        rootReferer = request.get_header_value("Referer");
        response.set_content("<html><body>root</body></html>", "text/html");
    });
    server.serve("/add.php", 200, kPopupPage, "text/html");
    server.closeConnectionsAfterEachAnswer();
    server.start();

    MainWindowFixture fixture;
    fixture.writeDatabase(directoryElement("Widget Links", 4, server.url("/add.php"), R"(onsubmit="thanks")",
        R"(<item name="TITLE" type="edit" index="0" value="#title#"/>)"));
    fixture.writeProfiles(profileElement("Mine", "<title>My Site</title>"), "Mine");
    CQuenlarDlg& window = fixture.start();
    BrowserTabArea& tabs = tabArea(window);

    // An address without a path is sent with its Referer as well.
    openAndWaitFor(window, server.url(""), QStringLiteral("root"));
    {
        const std::lock_guard guard(lock);
        EXPECT_THAT(rootReferer, StartsWith(server.url("")));
    }

    fixture.clickRow(0);
    BrowserTab& directory = currentTab(window);
    ASSERT_TRUE(waitUntil([&] { return titleField(directory) == QStringLiteral("My Site"); }, kPageWaitMs));
    const int before = fixture.tabCount();

    clickElement(directory, "link");
    expectOpenedUnfilled(window, before, "from=link");
    const QTabBar& bar = *child<QTabBar>(tabs, "tabBar");
    const QString tip = bar.tabToolTip(bar.currentIndex());
    EXPECT_EQ(Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip,
        QStringLiteral("Add a <b>link</b>"));

    tabs.selectSlot(directory.slot());
    clickElement(directory, "script");
    BrowserTab& scripted = expectOpenedUnfilled(window, before + 1, "from=script");
    // The page that opened a window may close it; a directory's page may not close its tab.
    evaluate(*scripted.page(), QStringLiteral("window.close()"));
    EXPECT_TRUE(waitUntil([&] { return fixture.tabCount() == before + 1; }));
    evaluate(*directory.page(), QStringLiteral("window.close()"));
    QTest::qWait(500);
    EXPECT_EQ(fixture.tabCount(), before + 1);

    tabs.selectSlot(directory.slot());
    clickElement(directory, "formSend");
    expectOpenedUnfilled(window, before + 1, "from=form");
    EXPECT_TRUE(fixture.messages.empty());

    // Windows a page opens by itself are refused, with one note however many it tries.
    QSignalSpy notes(&tabs, &BrowserTabArea::statusNote);
    tabs.selectSlot(directory.slot());
    evaluate(*directory.page(),
        QStringLiteral(
            "window.open('/add.php?from=self'); setInterval(() => window.open('/add.php?from=loop'), 20)"));
    ASSERT_TRUE(waitUntil([&] { return !notes.isEmpty(); }));
    QTest::qWait(1000);
    EXPECT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.front().front().toString(), QString::fromLatin1(BrowserTabArea::kWindowRefused));
    EXPECT_EQ(fixture.tabCount(), before + 2);
    EXPECT_TRUE(fixture.messages.empty());

    // Within the ten tabs: the eleventh window is refused with the message of the limit.
    for (int count = fixture.tabCount(); count < kTabSlotCount; ++count)
        ASSERT_GE(tabs.OpenTab("about:blank#" + std::to_string(count), "Blank", false), 0);
    tabs.selectSlot(directory.slot());
    QTest::qWait(200);
    clickElement(directory, "link");
    ASSERT_TRUE(waitUntil([&] { return !fixture.messages.empty(); }));
    EXPECT_EQ(fixture.messages.messages().front(),
        shown(BrowserTabArea::kTooManyTabs, BrowserTabArea::kTooManyTabsCaption, MessageIcon::Warning));
    EXPECT_EQ(fixture.tabCount(), kTabSlotCount);
}

// A sign-in request is answered through the dialog, and kept only when asked.
void answerSignInsThroughTheDialog(MainWindowFixture& fixture, CQuenlarDlg& window)
{
    LoopbackServer server;
    const auto protectedPage = [](const char* realm, const char* credentials, const char* welcome) {
        return [=](const httplib::Request& request, httplib::Response& response) {
            if (request.get_header_value("Authorization") == std::string("Basic ") + credentials) {
                response.set_content(std::string("<html><body>") + welcome + "</body></html>", "text/html");
                return;
            }
            response.status = 401;
            response.set_header("WWW-Authenticate", std::string("Basic realm=\"") + realm + "\"");
            response.set_content("<html><body>Denied</body></html>", "text/html");
        };
    };
    // "jo:pw" and "boss:pw2" in base64.
    server.handle("/members", protectedPage("Members", "am86cHc=", "Welcome jo"));
    server.handle("/admin", protectedPage("Admins", "Ym9zczpwdzI=", "Welcome boss"));
    server.closeConnectionsAfterEachAnswer();
    server.start();

    const std::string origin = server.url("");

    fixture.browserDialogs.signInAnswers = { SignInAnswer { "jo", "pw", false } };
    openAndWaitFor(window, server.url("/members"), QStringLiteral("Welcome jo"));
    ASSERT_EQ(fixture.browserDialogs.signIns.size(), 1u);
    EXPECT_EQ(fixture.browserDialogs.signIns[0].server, origin);
    EXPECT_EQ(fixture.browserDialogs.signIns[0].realm, "Members");
    // The profile's user name is offered.
    EXPECT_EQ(fixture.browserDialogs.signIns[0].userName, "jo");
    EXPECT_EQ(fixture.browser->logins().find(origin, "Members"), std::nullopt);

    // Cancelled, the server's refusal shows; answered with the box ticked, it is kept for the session.
    fixture.browserDialogs.signInAnswers = { std::nullopt, SignInAnswer { "boss", "pw2", true } };
    openAndWaitFor(window, server.url("/admin"), QStringLiteral("Denied"));
    openAndWaitFor(window, server.url("/admin"), QStringLiteral("Welcome boss"));
    EXPECT_EQ(fixture.browserDialogs.signIns.size(), 3u);
    EXPECT_EQ(fixture.browser->logins().find(origin, "Admins"), (Login { "boss", "pw2" }));
    EXPECT_TRUE(fixture.messages.empty());
}

// A crashed page shows a panel while other tabs work, and Reload brings it back.
void recoverACrashedPage(CQuenlarDlg& window)
{
    LoopbackServer server;
    server.serve("/a", 200, "<html><body>page a</body></html>", "text/html");
    server.closeConnectionsAfterEachAnswer();
    server.start();

    BrowserTab& other = openAndWaitFor(
        window, "http://localhost:" + server.host().substr(10) + "/a", QStringLiteral("page a"));
    BrowserTab& crashing = openAndWaitFor(window, server.url("/a"), QStringLiteral("page a"));
    ASSERT_FALSE(crashing.showsNotice());

    crashing.page()->load(QUrl(QStringLiteral("chrome://crash")));
    ASSERT_TRUE(waitUntil([&] { return crashing.showsNotice(); }, kPageWaitMs));
    EXPECT_EQ(crashing.notice()->title(), QStringLiteral("This page stopped working"));
    EXPECT_TRUE(crashing.notice()->text().contains(QString::fromStdString(server.url("/a"))));
    EXPECT_EQ(bodyText(*other.page()), QStringLiteral("page a"));

    child<QPushButton>(*crashing.notice(), "reloadButton")->click();
    EXPECT_FALSE(crashing.showsNotice());
    EXPECT_TRUE(
        waitUntil([&] { return bodyText(*crashing.page()) == QStringLiteral("page a"); }, kPageWaitMs));
}

// A download is saved only where the save dialog says.
void saveADownloadWhereTheDialogSays(MainWindowFixture& fixture, CQuenlarDlg& window)
{
    // Nothing but the chosen file is written: the data folder as it was, and "saved".
    std::vector<std::string> expectedEntries = fixture.folder.entries();
    expectedEntries.push_back("saved");
    std::sort(expectedEntries.begin(), expectedEntries.end());
    LoopbackServer server;
    server.handle("/export", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Disposition", "attachment; filename=\"list.csv\"");
        response.set_content("name,url\nWidgets,http://widgets.example/\n", "text/csv");
    });
    server.serve("/", 200, "<html><body>start</body></html>", "text/html");
    server.closeConnectionsAfterEachAnswer();
    server.start();

    BrowserTab& tab = openAndWaitFor(window, server.url("/"), QStringLiteral("start"));

    // Cancelled: nothing is saved anywhere.
    tab.navigate(server.url("/export"));
    ASSERT_TRUE(waitUntil([&] { return fixture.downloadDialog.requests.size() == 1; }, kPageWaitMs));
    const FileDialogRequest& asked = fixture.downloadDialog.requests[0];
    EXPECT_EQ(asked.mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(std::filesystem::path(asked.presetName),
        std::filesystem::path(BrowserProfile::defaultDownloadFolder().toStdString()) / "list.csv");
    EXPECT_TRUE(waitUntil([&] {
        return window.statusBar()->currentMessage()
            == QStringLiteral("The download of list.csv was cancelled.");
    }));
    EXPECT_FALSE(std::filesystem::exists(asked.presetName));

    const std::filesystem::path chosen = fixture.folder.path("saved/mine.csv");
    std::filesystem::create_directories(chosen.parent_path());
    fixture.downloadDialog.answers = { ChosenFile { chosen, 0 } };
    tab.navigate(server.url("/export"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return window.statusBar()->currentMessage().startsWith(QStringLiteral("Downloaded mine.csv"));
        },
        kPageWaitMs))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(fixture.folder.read("saved/mine.csv"), "name,url\nWidgets,http://widgets.example/\n");
    EXPECT_TRUE(window.statusBar()->currentMessage().endsWith(QString::fromStdString(chosen.string())));
    EXPECT_EQ(fixture.folder.entries(), expectedEntries);
    EXPECT_TRUE(fixture.messages.empty());
}

// A certificate for 127.0.0.1 that nobody vouches for.
constexpr const char* kSelfSignedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgQst7jg9AwaHahlwK
/ZhrnONP+qUfJKdHA7gn83UR44GhRANCAATtWU1/OMTCg1j9iMmJgiZrXWeDuYSp
+ZvIYga0Ba7MkSLgqoTpMbCB869lSVtJl9gTNdqhMvIfnwt0wuuE5ySX
-----END PRIVATE KEY-----
)";
constexpr const char* kSelfSignedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUW296apId5s6cJVLyx2rIOSUKb2wwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwODE5MDYwMloYDzIxMjYxMTE0
MTkwNjAyWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATtWU1/OMTCg1j9iMmJgiZrXWeDuYSp+ZvIYga0Ba7MkSLgqoTpMbCB
869lSVtJl9gTNdqhMvIfnwt0wuuE5ySXo2QwYjAdBgNVHQ4EFgQU4rkih2KuJ21N
4uNSoEj6zULWYP4wHwYDVR0jBBgwFoAU4rkih2KuJ21N4uNSoEj6zULWYP4wDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IQCFrGVzer1IfS13LQ8fZ5BvzIWGBCdnYo+522jiBUcmbwIgeKMqIkPjoVHLNYWT
M5kDO01y07wdfxm65VE3SUo8hPY=
-----END CERTIFICATE-----
)";

// A page with an untrusted certificate waits behind a warning.
void holdAnUntrustedPageBehindAWarning(CQuenlarDlg& window)
{
    const TempFolder tls;
    const std::filesystem::path key = tls.write("key.pem", kSelfSignedKey);
    const std::filesystem::path certificate = tls.write("cert.pem", kSelfSignedCertificate);
    httplib::SSLServer server(certificate.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body>secret page</body></html>", "text/html");
    });
    server.set_keep_alive_max_count(1);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string address = "https://127.0.0.1:" + std::to_string(port) + "/";

    BrowserTabArea& tabs = tabArea(window);
    const int slot = tabs.OpenTab(address, "Secure", true);
    BrowserTab& tab = *tabs.tab(slot);
    ASSERT_TRUE(waitUntil([&] { return tab.showsNotice(); }, kPageWaitMs));
    EXPECT_EQ(tab.notice()->title(), QStringLiteral("This site's certificate is not valid"));
    EXPECT_TRUE(tab.notice()->text().contains(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(child<QPushButton>(*tab.notice(), "goBackButton")->isDefault());

    // Going back leaves the page unshown.
    child<QPushButton>(*tab.notice(), "goBackButton")->click();
    EXPECT_FALSE(tab.showsNotice());
    QTest::qWait(500);
    EXPECT_THAT(bodyText(*tab.page()).toStdString(), Not(HasSubstr("secret page")));

    // Asked again, and this time the user goes on.
    tab.navigate(address);
    ASSERT_TRUE(waitUntil([&] { return tab.showsNotice(); }, kPageWaitMs));
    child<QPushButton>(*tab.notice(), "proceedButton")->click();
    EXPECT_TRUE(
        waitUntil([&] { return bodyText(*tab.page()) == QStringLiteral("secret page"); }, kPageWaitMs));
    EXPECT_FALSE(tab.showsNotice());

    server.stop();
    serving.join();
}

TEST(BrowserFeaturesTest, SignInsDownloadsCertificateProblemsAndCrashesAreHandledInTheTabs)
{
    MainWindowFixture fixture;
    fixture.writeProfiles(profileElement("Mine"), "Mine");
    CQuenlarDlg& window = fixture.start();
    {
        SCOPED_TRACE("sign-in");
        answerSignInsThroughTheDialog(fixture, window);
    }
    {
        SCOPED_TRACE("download");
        saveADownloadWhereTheDialogSays(fixture, window);
    }
    {
        SCOPED_TRACE("certificate");
        holdAnUntrustedPageBehindAWarning(window);
    }
    {
        // Last: the crashed renderer may have served other tabs of the same site.
        SCOPED_TRACE("crash");
        recoverACrashedPage(window);
    }
    EXPECT_TRUE(fixture.messages.empty());
}

TEST(BrowserFeaturesTest, FindAndZoomAnswerTheKeyboardAndTheZoomIsKeptPerSite)
{
    LoopbackServer server;
    server.serve(
        "/text", 200, "<html><body><p>apple banana apple cherry apple</p></body></html>", "text/html");
    server.closeConnectionsAfterEachAnswer();
    server.start();

    MainWindowFixture fixture;
    CQuenlarDlg& window = fixture.start();
    BrowserTab& tab = openAndWaitFor(window, server.url("/text"), QStringLiteral("cherry"));

    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    FindBar* bar = child<FindBar>(window, "findBar");
    ASSERT_TRUE(bar->isVisible());
    QLineEdit* text = child<QLineEdit>(*bar, "findEdit");
    EXPECT_TRUE(text->hasFocus());
    QTest::keyClicks(text, QStringLiteral("apple"));
    QLabel* result = child<QLabel>(*bar, "findResult");
    EXPECT_TRUE(waitUntil([&] { return result->text() == QStringLiteral("1 of 3"); }))
        << result->text().toStdString();
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return result->text() == QStringLiteral("2 of 3"); }))
        << result->text().toStdString();
    QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return result->text() == QStringLiteral("1 of 3"); }))
        << result->text().toStdString();
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());

    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_NEAR(tab.page()->zoomFactor(), 1.25, 0.01);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Zoom: 125%"));
    EXPECT_THAT(fixture.folder.read("data/browser/zoom.xml"), HasSubstr(R"(host="127.0.0.1" percent="125")"));

    // Another page of the site, in another tab, and after a restart, is shown at the site's zoom.
    window.browserCommands().zoomOut->trigger();
    EXPECT_NEAR(tab.page()->zoomFactor(), 1.1, 0.01);
    CQuenlarDlg& again = fixture.restart();
    BrowserTab& later = openAndWaitFor(again, server.url("/text"), QStringLiteral("cherry"));
    EXPECT_TRUE(waitUntil([&] { return std::abs(later.page()->zoomFactor() - 1.1) < 0.01; }));
    QTest::keyClick(&again, Qt::Key_0, Qt::ControlModifier);
    EXPECT_NEAR(later.page()->zoomFactor(), 1.0, 0.01);
    EXPECT_THAT(fixture.folder.read("data/browser/zoom.xml"), Not(HasSubstr("127.0.0.1")));
}

} // namespace
