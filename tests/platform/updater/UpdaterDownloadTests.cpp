// Downloads of a newer version's file into the cache folder: only with both switches on, under a
// plain name, and nothing left behind when they fail.
#include "TestHttpServer.h"
#include "UpdaterFixture.h"

#include "updater/StandardUserDriver.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gmock/gmock.h>

#include <cstdlib>

using namespace updater_testing;
using testing::ElementsAre;
using testing::HasSubstr;
using Response = testing_support::TestHttpServer::Response;

namespace {

// Uses the fixture's start, settle, feed, item and driver_. Each test serves its feed and its
// package from its own local server.
class DownloadTest : public UpdaterTest {
protected:
    // A check under way of a feed offering 0.10.0 with its file at `path` on the server,
    // `length` bytes long, and its download page.
    updater::SPUUpdater& checking(const std::string& path, qint64 length, bool downloads = true) {
        // The length attribute is the size the download is held to. The link becomes the download
        // page that is still offered after a failure.
        const std::string enclosure = "<enclosure url=\"" + server_.url(path) + "\" length=\"" +
                                      std::to_string(length) + "\" type=\"application/octet-stream\"/>";
        const std::string page = "<link>https://example.org/quoril</link>";
        server_.answer("/feed.xml",
                       {.body = QByteArray::fromStdString(feed({item("0.10.0", enclosure + page)}))});
        auto& updater = start(server_.url("/feed.xml"));
        updater.setAutomaticallyChecksForUpdates(true);
        // Automatic checks are always on here; `downloads` turns automatic downloads on or off.
        updater.setAutomaticallyDownloadsUpdates(downloads);
        updater.checkForUpdates();
        return updater;
    }

    // The same check, ended.
    updater::SPUUpdater& offering(const std::string& path, qint64 length, bool downloads = true) {
        auto& updater = checking(path, length, downloads);
        // settle runs the check to its end, after which the last report must be the found update.
        EXPECT_TRUE(settle());
        EXPECT_EQ(driver_->shown.back(), "found: 0.10.0");
        return updater;
    }

    testing_support::TestHttpServer server_;
    const QByteArray package_ = QByteArray(5000, 'p');
};

TEST_F(DownloadTest, ANewerVersionIsSavedInTheCacheFolderOnlyWhenBothSwitchesAreOn) {
    server_.answer("/files/quoril_0.10.0.deb", {.body = package_});
    auto& updater = offering("/files/quoril_0.10.0.deb", package_.size());
    // Files are saved under XDG_CACHE_HOME, then the suite name, then "updates", and keep the name
    // they were served under.
    const auto folder = std::filesystem::path(std::getenv("XDG_CACHE_HOME")) / suiteName() / "updates";
    EXPECT_EQ(updater.downloadFolder(), folder);
    ASSERT_TRUE(driver_->found->downloadedFile);
    EXPECT_EQ(*driver_->found->downloadedFile, folder / "quoril_0.10.0.deb");
    std::ifstream saved(folder / "quoril_0.10.0.deb", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), package_.toStdString());

    // With the folder removed and downloads off, the same offer saves nothing, and the server
    // still counts only the first request.
    std::filesystem::remove_all(folder);
    offering("/files/quoril_0.10.0.deb", package_.size(), false);
    EXPECT_FALSE(driver_->found->downloadedFile);
    EXPECT_EQ(server_.requests("/files/quoril_0.10.0.deb"), 1);
    EXPECT_TRUE(downloads().empty());
}

TEST_F(DownloadTest, ANameThatIsNoPlainFileNameIsSavedAsUpdateAndTheVersion) {
    // A name that encodes a path step, an empty name, a hidden name and an encoded NUL are each
    // saved as update-0.10.0. The folder is cleared before the next case.
    for (const std::string path : {"/files/..%2Fx", "/files/", "/files/.hidden", "/files/a%00b"}) {
        server_.answer(path, {.body = package_});
        offering(path, package_.size());
        ASSERT_TRUE(driver_->found->downloadedFile) << path;
        EXPECT_THAT(downloads(), ElementsAre("update-0.10.0")) << path;
        std::filesystem::remove_all(updater_->downloadFolder());
    }
}

TEST_F(DownloadTest, ADownloadThatFailsOrEndsShortLeavesNoFileAndSaysWhy) {
    // The connection closes halfway; the server sends fewer bytes than the feed announced; the
    // server sends more; the server answers 404; a web feed names a file on this machine.
    server_.answer("/files/cut.deb", {.body = package_.left(2500), .contentLength = package_.size()});
    server_.answer("/files/short.deb", {.body = package_.left(2500)});
    server_.answer("/files/long.deb", {.body = package_ + package_});
    struct Case {
        std::string path;
        std::string says;
    };
    // cut announces 5000 bytes but sends 2500 and closes. short sends 2500 with a matching header,
    // fewer than the feed's 5000. long sends 10000. missing has no response set, so the server
    // answers 404.
    for (const auto& c : {Case{"/files/cut.deb", "could not be read"},
                          Case{"/files/short.deb", "ended after 2500 of the announced 5000 bytes"},
                          Case{"/files/long.deb", "holds more than 5000 bytes"},
                          Case{"/files/missing.deb", "The server answered 404 (Not Found) for "}}) {
        offering(c.path, package_.size());
        // Each file is requested once, with no retry after the failure.
        EXPECT_EQ(server_.requests(c.path), 1) << c.path;
        EXPECT_FALSE(driver_->found->downloadedFile) << c.path;
        ASSERT_TRUE(driver_->found->downloadError) << c.path;
        EXPECT_THAT(*driver_->found->downloadError, HasSubstr(c.says));
        EXPECT_TRUE(driver_->found->downloadPage) << "still offered";
        EXPECT_TRUE(downloads().empty()) << c.path;
    }
    // An enclosure that names a file: URL on this machine ends the check with no file saved.
    const std::string local = "<enclosure url=\"file:///etc/hostname\" length=\"5\"/>";
    server_.answer("/feed.xml", {.body = QByteArray::fromStdString(feed({item("0.10.0", local)}))});
    auto& updater = start(server_.url("/feed.xml"));
    updater.checkForUpdates();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(driver_->found->downloadedFile);
    EXPECT_TRUE(downloads().empty());
}

TEST_F(DownloadTest, AFailedDownloadIsShownInTheDialogBesideTheDownloadPage) {
    // A real StandardUserDriver takes the fixture driver's place so the dialog itself can be
    // inspected. Its opener accepts every URL.
    auto dialogs = std::make_shared<updater::StandardUserDriver>(std::weak_ptr<updater::UserDriverDelegate>(),
                                                                 [](const foundation::URL&) { return true; });
    const std::string enclosure =
        "<enclosure url=\"" + server_.url("/files/missing.deb") + "\" length=\"5\"/>";
    server_.answer("/feed.xml",
                   {.body = QByteArray::fromStdString(
                        feed({item("0.10.0", enclosure + "<link>https://example.org/quoril</link>")}))});
    updater_ = std::make_unique<updater::SPUUpdater>(hostBundle(server_.url("/feed.xml")), dialogs);
    updater_->startUpdater();
    updater_->setAutomaticallyChecksForUpdates(true);
    updater_->setAutomaticallyDownloadsUpdates(true);
    updater_->checkForUpdates();
    ASSERT_TRUE(settle());
    QDialog* dialog = dialogs->dialog();
    ASSERT_TRUE(dialog);
    auto* failure = dialog->findChild<QLabel*>("downloadError");
    ASSERT_TRUE(failure);
    // The dialog puts "The download failed." in front of the error, which here is the 404 report.
    EXPECT_EQ(failure->text().remove(QChar(0x200B)),
              QString::fromStdString("The download failed. The server answered 404 (Not Found) for " +
                                     server_.url("/files/missing.deb") + "."));
    EXPECT_FALSE(dialog->findChild<QWidget*>("downloadedFile"));
    EXPECT_TRUE(dialog->findChild<QPushButton*>("openDownloadPage"));
}

TEST_F(DownloadTest, ADownloadStillTricklingInIsGivenUpAtItsOverallLimit) {
    const std::string path = "/files/slow.deb";
    server_.answer(path, {.body = package_, .holdsBody = true});
    auto& updater = checking(path, package_.size());
    // The predicate also runs the main RunLoop until idle, so the updater's scheduled work goes on
    // to request the file.
    ASSERT_TRUE(pollEvents([&] {
        foundation::RunLoop::main().runUntilIdle();
        return server_.requests(path) == 1;
    }));
    // A byte every 25 seconds, each taken before the clock moves on: never 30 seconds without one.
    auto& loop = foundation::RunLoop::main();
    // Advances of 23 × 25 and then 24.5 seconds reach 599.5 seconds. Each byte is taken before the
    // clock moves, so the gap never reaches the 30-second idle limit.
    for (int byte = 1; byte <= 24; ++byte) {
        server_.send(path, "p");
        ASSERT_TRUE(pollEvents([&] { return driver_->downloaded == byte; })) << byte;
        loop.advance(byte < 24 ? 25 : 24.5);
    }
    // At 599.5 seconds the download is still under way.
    EXPECT_TRUE(updater.sessionInProgress());
    EXPECT_TRUE(driver_->inProgress);
    // The last half second reaches 600 seconds, the overall limit.
    loop.advance(0.5); // ten minutes after it began
    ASSERT_TRUE(settle());
    EXPECT_FALSE(driver_->inProgress);
    ASSERT_EQ(driver_->shown.back(), "found: 0.10.0");
    ASSERT_TRUE(driver_->found->downloadError);
    // The error counts the 24 bytes that came out of the 5000 announced.
    EXPECT_EQ(*driver_->found->downloadError,
              server_.url(path) + " did not finish within 10 minutes: 24 of 5000 bytes came.");
    EXPECT_TRUE(downloads().empty());
}

} // namespace
