// Checks against a feed served over HTTP on 127.0.0.1: the answers, redirects, size and time
// limits of outside input.
#include "TestHttpServer.h"
#include "UpdaterFixture.h"

#include "updater/StandardUserDriver.h"

#include <QDialog>
#include <QPushButton>

#include <gmock/gmock.h>

using namespace updater_testing;
using testing::ElementsAre;
using testing::HasSubstr;
using Response = testing_support::TestHttpServer::Response;

namespace {

// Builds a 302 answer whose Location is passed on exactly as given, so the tests below can
// redirect to relative, absolute or non-http addresses alike.
Response redirect(const std::string& location) {
    return {.status = 302, .reason = "Found", .headers = {{"Location", location}}};
}

// Each pass makes a new updater over a new host bundle through start, so no session carries over.
// The closing request count shows that only the two passes that succeed reach /feed.xml.
TEST_F(UpdaterTest, AFeedOverHttpIsReadAndEveryFaultOfItIsTheErrorDialog) {
    testing_support::TestHttpServer server;
    const QByteArray newer = QByteArray::fromStdString(feed({item("0.10.0")}));
    server.answer("/feed.xml", {.body = newer});
    // An absolute-path redirect, so the second pass of the first loop fetches /feed.xml again
    // through it.
    server.answer("/moved", {.status = 302, .reason = "Found", .headers = {{"Location", "/feed.xml"}}});
    server.answer("/to-file",
                  {.status = 301, .reason = "Moved", .headers = {{"Location", "file:///etc/passwd"}}});
    // Two MiB of a well-formed feed: the size, not the content, is refused.
    QByteArray big = QByteArray::fromStdString(feed({item("0.10.0", "<description>")}));
    // Inserting before `</item>` closes the description that `item` opened, so the XML stays well
    // formed. The body is then a little over 2 MiB, twice the 1 MiB the error names.
    big.insert(big.indexOf("</item>"), QByteArray(2 * 1024 * 1024, 'x') + "</description>");
    server.answer("/big.xml", {.body = big});
    // The same body sent without a length, so the check must fail on the bytes received and not
    // only on an announced size.
    server.answer("/unannounced.xml", {.body = big, .omitsLength = true});

    for (const std::string path : {"/feed.xml", "/moved"}) {
        auto& updater = start(server.url(path));
        updater.checkForUpdates();
        ASSERT_TRUE(settle());
        EXPECT_EQ(driver_->shown.back(), "found: 0.10.0") << path;
    }
    struct Case {
        std::string path;
        std::string says;
    };
    for (const auto& c : {Case{"/missing.xml", "404 (Not Found)"},
                          Case{"/to-file", "file:///etc/passwd, which is not an http or https address"},
                          Case{"/big.xml", "more than 1 MiB"}, Case{"/unannounced.xml", "more than 1 MiB"}}) {
        auto& updater = start(server.url(c.path));
        // Cleared after start, so ElementsAre("error") proves that this check showed the error and
        // nothing else.
        driver_->shown.clear();
        updater.checkForUpdates();
        ASSERT_TRUE(settle()) << c.path;
        EXPECT_THAT(driver_->shown, ElementsAre("error")) << c.path;
        EXPECT_THAT(driver_->error, HasSubstr(c.says));
        EXPECT_TRUE(updater.canCheckForUpdates());
        EXPECT_FALSE(updater.automaticallyChecksForUpdates());
        // A failed check still sets the last check date, to the fixture's manual clock's now.
        EXPECT_EQ(updater.lastUpdateCheckDate(), foundation::Date::now());
    }
    EXPECT_EQ(server.requests("/feed.xml"), 2);
}

TEST_F(UpdaterTest, RedirectsAreFollowedAskingEachAddressOnceAndTheirFaultsAreNamed) {
    testing_support::TestHttpServer server;
    server.answer("/feed.xml", {.body = QByteArray::fromStdString(feed({item("0.10.0")}))});
    // Five relative redirects, then the feed.
    server.answer("/chain/1", redirect("2"));
    server.answer("/chain/2", redirect("./3"));
    server.answer("/chain/3", redirect("../chain/4"));
    server.answer("/chain/4", redirect("/chain/5"));
    server.answer("/chain/5", redirect("../feed.xml#top"));
    // Eleven in a row are one too many; ten are followed.
    for (int hop = 1; hop <= 11; ++hop)
        server.answer("/many/" + std::to_string(hop),
                      redirect(hop < 11 ? std::to_string(hop + 1) : "/feed.xml"));
    // /loop/a leads to b, which leads back to /loop/a. The return is caught before a second
    // request, as the counts of 1 after the cases show.
    server.answer("/loop/a", redirect("b"));
    server.answer("/loop/b", redirect("/loop/a"));
    // The redirect to this address is followed, so its fault is named as a read error of that
    // address, not as a redirect fault.
    const std::string closed = testing_support::TestHttpServer::closedURL("/feed.xml");
    server.answer("/to-closed", redirect(closed));
    // Non-http schemes, each expected to be named verbatim in the error rather than fetched.
    const std::vector<std::string> refused{"file:///etc/passwd", "ftp://127.0.0.1/feed.xml",
                                           "data:text/plain,feed", "javascript:alert(1)"};
    for (std::size_t i = 0; i < refused.size(); ++i)
        server.answer("/to-other/" + std::to_string(i), redirect(refused[i]));

    // /many/2 takes exactly ten redirects (2→3 … 10→11, then 11 to /feed.xml), the most that are
    // followed. /many/1 below takes eleven and fails, naming /feed.xml as the last target.
    for (const std::string path : {"/chain/1", "/many/2"}) {
        auto& updater = start(server.url(path));
        updater.checkForUpdates();
        ASSERT_TRUE(settle());
        EXPECT_EQ(driver_->shown.back(), "found: 0.10.0") << path;
    }
    for (const std::string path : {"/chain/1", "/chain/2", "/chain/3", "/chain/4", "/chain/5"})
        EXPECT_EQ(server.requests(path), 1) << path;
    // Once at the end of /chain/1 and once at the end of /many/2.
    EXPECT_EQ(server.requests("/feed.xml"), 2);

    struct Case {
        std::string path;
        std::string says;
    };
    // These are compared whole with EXPECT_EQ, so the wording and the final period matter.
    std::vector<Case> cases{
        {"/many/1", "The server redirected more than 10 times, last to " + server.url("/feed.xml") + "."},
        {"/loop/a", "The server redirected in a loop, back to " + server.url("/loop/a") + "."},
        {"/to-closed", closed + " could not be read: Connection refused"},
    };
    for (std::size_t i = 0; i < refused.size(); ++i)
        cases.push_back({"/to-other/" + std::to_string(i), "The server redirected to " + refused[i] +
                                                               ", which is not an http or https address."});
    for (const auto& c : cases) {
        auto& updater = start(server.url(c.path));
        driver_->shown.clear();
        updater.checkForUpdates();
        ASSERT_TRUE(settle()) << c.path;
        EXPECT_THAT(driver_->shown, ElementsAre("error")) << c.path;
        EXPECT_EQ(driver_->error, c.says) << c.path;
    }
    EXPECT_EQ(server.requests("/loop/a"), 1);
    EXPECT_EQ(server.requests("/loop/b"), 1);

    // An address of any length is named in a sentence of a readable length.
    server.answer("/to-long", redirect("data:text/plain," + std::string(6000, 'a')));
    // A 6000-character address is shortened in its middle, keeping its start and end around an
    // ellipsis. size() counts bytes, so the UTF-8 ellipsis counts as three toward the 300.
    auto& updater = start(server.url("/to-long"));
    updater.checkForUpdates();
    ASSERT_TRUE(settle());
    EXPECT_THAT(driver_->error, HasSubstr("The server redirected to data:text/plain,aaa"));
    EXPECT_THAT(driver_->error, HasSubstr("aaa…aaa"));
    EXPECT_LT(driver_->error.size(), 300u);
}

TEST_F(UpdaterTest, AServerThatStallsEndsTheCheckAfterThirtySeconds) {
    testing_support::TestHttpServer server;
    server.answer("/feed.xml", {.stall = true});
    auto& updater = start(server.url("/feed.xml"));
    updater.checkForUpdates();
    // Waits until the server holds the request, so the time advanced below passes while it is
    // outstanding.
    ASSERT_TRUE(pollEvents([&] { return server.requests("/feed.xml") == 1; }));
    foundation::RunLoop::main().advance(29.9);
    // Only lets events run for five rounds. There is no condition to wait for, so the result is
    // ignored.
    pollEvents([n = 0]() mutable { return ++n > 5; });
    EXPECT_TRUE(updater.sessionInProgress());
    EXPECT_TRUE(driver_->shown.empty());
    // The last 0.1 s brings the total to exactly 30 s, and the check ends with the timeout error.
    foundation::RunLoop::main().advance(0.1);
    ASSERT_TRUE(settle());
    EXPECT_THAT(driver_->shown, ElementsAre("error"));
    EXPECT_THAT(driver_->error, HasSubstr("did not answer within 30 seconds"));
    EXPECT_TRUE(updater.canCheckForUpdates());
}

TEST_F(UpdaterTest, ACheckTheUserAskedForShowsItsProgressAfterAMomentAndCancelEndsIt) {
    testing_support::TestHttpServer server;
    server.answer("/feed.xml", {.stall = true});
    auto& loop = foundation::RunLoop::main();
    auto& updater = start(server.url("/feed.xml"));
    updater.checkForUpdates();
    ASSERT_TRUE(pollEvents([&] { return server.requests("/feed.xml") == 1; }));
    // Nothing is shown at 0.25 s, and progress shows by 0.5 s. While it shows, no other check can
    // be asked for.
    loop.advance(0.25);
    EXPECT_FALSE(driver_->inProgress) << "not for a moment";
    loop.advance(0.25);
    ASSERT_TRUE(driver_->inProgress);
    EXPECT_FALSE(updater.canCheckForUpdates());

    driver_->cancel();
    loop.runUntilIdle();
    EXPECT_FALSE(driver_->inProgress);
    EXPECT_FALSE(updater.sessionInProgress());
    EXPECT_TRUE(updater.canCheckForUpdates());
    // Even a minute later nothing was shown and no check date was set, unlike the failed checks
    // above.
    loop.advance(60);
    pollEvents([n = 0]() mutable { return ++n > 5; });
    EXPECT_TRUE(driver_->shown.empty()) << "a cancelled check reports nothing";
    EXPECT_FALSE(updater.lastUpdateCheckDate());

    // A scheduled check shows no progress until the user asks for one; an old Cancel does not
    // end a new check.
    const auto cancelFirst = driver_->cancel;
    updater.setAutomaticallyChecksForUpdates(true);
    // One second past overdueCheckDelay a scheduled check is under way without progress. Asking
    // for a check then joins it and shows progress 0.5 s later.
    loop.advance(updater::SPUUpdater::overdueCheckDelay + 1);
    ASSERT_TRUE(updater.sessionInProgress());
    EXPECT_FALSE(driver_->inProgress);
    updater.checkForUpdates();
    loop.advance(0.5);
    EXPECT_TRUE(driver_->inProgress);
    // The stale callback leaves the session running. Only the current one ends it.
    cancelFirst();
    loop.runUntilIdle();
    EXPECT_TRUE(updater.sessionInProgress());
    driver_->cancel();
    loop.runUntilIdle();
    EXPECT_FALSE(updater.sessionInProgress());

    // A check that ends at once shows no progress.
    server.answer("/feed.xml", {.body = QByteArray::fromStdString(feed({item("0.9.2")}))});
    // The server now answers at once with the host's own version, so the check ends before the
    // progress delay. shown holds only this line because the cancelled checks added nothing.
    updater.checkForUpdates();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(driver_->inProgress);
    EXPECT_THAT(driver_->shown, ElementsAre("up to date: Quoril 0.9.2"));

    // The standard window's Cancel.
    auto windows = std::make_shared<updater::StandardUserDriver>();
    server.answer("/stalled.xml", {.stall = true});
    // Does what start does, but with the standard driver. Assigning updater_ destroys the previous
    // updater.
    updater_ = std::make_unique<updater::SPUUpdater>(hostBundle(server.url("/stalled.xml")), windows);
    updater_->startUpdater();
    updater_->checkForUpdates();
    loop.advance(0.5);
    ASSERT_TRUE(windows->progressWindow());
    // The button is found by its object name. After the loop runs, the window is gone and checks
    // are allowed again.
    windows->progressWindow()->findChild<QPushButton*>("cancel")->click();
    loop.runUntilIdle();
    EXPECT_TRUE(updater_->canCheckForUpdates());
    EXPECT_FALSE(windows->progressWindow());
}

TEST_F(UpdaterTest, ACheckAskedForDuringAScheduledOneShowsItsResult) {
    testing_support::TestHttpServer server;
    server.answer("/feed.xml", {.body = QByteArray::fromStdString(feed({item("0.9.2")}))});
    auto& updater = start(server.url("/feed.xml"));
    updater.setAutomaticallyChecksForUpdates(true);
    // Exactly overdueCheckDelay already starts the scheduled check.
    foundation::RunLoop::main().advance(updater::SPUUpdater::overdueCheckDelay);
    ASSERT_TRUE(updater.sessionInProgress());
    // The user's check joins the scheduled one. One request is made, and its result is shown.
    updater.checkForUpdates();
    ASSERT_TRUE(settle());
    EXPECT_THAT(driver_->shown, ElementsAre("up to date: Quoril 0.9.2"));
    EXPECT_EQ(server.requests("/feed.xml"), 1);
}

} // namespace
