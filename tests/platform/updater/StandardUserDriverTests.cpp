// The standard dialog: what it shows of each report and what its buttons do.
#include "updater/SPUStandardUpdaterController.h"
#include "updater/StandardUserDriver.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

updater::FoundUpdate sampleUpdate() {
    updater::FeedItem item{*updater::Version::parse("0.10.0")};
    item.notes = "  <b>Goals</b> burn faster.\n";
    item.publicationDate = foundation::Date::fromTimeIntervalSince1970(1796823600);
    return {"Quoril", "0.9.2", item, std::nullopt, std::nullopt};
}

// As the user reads it: without the places to break that long words get.
QString textOf(QDialog* dialog, const char* name) {
    // The dialog inserts U+200B zero-width spaces as break points in long words, and these are
    // stripped before comparing. The name is looked up first as a label, then as a plain text
    // edit, then as a rich text edit, and an empty string means none was found.
    if (auto* label = dialog->findChild<QLabel*>(name)) return label->text().remove(QChar(0x200B));
    if (auto* edit = dialog->findChild<QPlainTextEdit*>(name)) return edit->toPlainText();
    if (auto* edit = dialog->findChild<QTextEdit*>(name)) return edit->toPlainText();
    return {};
}

TEST(StandardUserDriverTest, ANewVersionOffersItsDownloadPageOnlyWhenItHasOne) {
    std::vector<std::string> opened;
    // The opener records each URL it is given and reports success, so the test can see what the
    // button opened.
    updater::StandardUserDriver driver({}, [&](const foundation::URL& url) {
        opened.push_back(url.absoluteString());
        return true;
    });
    auto update = sampleUpdate();
    driver.showUpdateFound(update);
    QDialog* dialog = driver.dialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(textOf(dialog, "heading"), "A new version of Quoril is available");
    EXPECT_TRUE(textOf(dialog, "message").startsWith("Quoril 0.10.0 was published on "))
        << textOf(dialog, "message").toStdString();
    EXPECT_TRUE(textOf(dialog, "message").endsWith("You have version 0.9.2."));
    // The notes lose their leading spaces and trailing newline.
    EXPECT_EQ(textOf(dialog, "notes"), "<b>Goals</b> burn faster."); // plain text, not markup
    EXPECT_FALSE(dialog->findChild<QPushButton*>("openDownloadPage"));
    EXPECT_FALSE(dialog->findChild<QWidget*>("downloadedFile"));

    // A javascript: address gets no Open Download Page button.
    update.downloadPage = foundation::URL::fromString("javascript:alert(1)");
    driver.showUpdateFound(update);
    EXPECT_FALSE(driver.dialog()->findChild<QPushButton*>("openDownloadPage"));

    // Each showUpdateFound replaces the dialog, so driver.dialog() is read again after every call.
    update.downloadPage = foundation::URL::fromString("https://example.org/quoril");
    update.downloadedFile = "/tmp/cache/updates/quoril_0.10.0.deb";
    driver.showUpdateFound(update);
    ASSERT_NE(driver.dialog(), nullptr);
    EXPECT_EQ(textOf(driver.dialog(), "downloadedFile"),
              "Downloaded to /tmp/cache/updates/quoril_0.10.0.deb");
    auto* open = driver.dialog()->findChild<QPushButton*>("openDownloadPage");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->text(), "Open Download Page");
    ASSERT_TRUE(driver.dialog()->findChild<QPushButton*>("later"));
    // Clicking the button opens the page exactly once through the opener and closes the dialog.
    open->click();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/quoril"});
    EXPECT_FALSE(driver.dialog()) << "the dialog closed";
}

TEST(StandardUserDriverTest, EachReportReplacesTheDialogOnScreen) {
    updater::StandardUserDriver driver;
    driver.showFeedError("The server answered 404 (Not Found) for http://example.org/feed.xml.");
    // QPointer becomes null when its dialog is deleted, which is how the next report is shown to
    // remove the old dialog.
    QPointer<QDialog> first = driver.dialog();
    ASSERT_TRUE(first);
    EXPECT_EQ(textOf(first, "heading"), "The update feed could not be read");
    EXPECT_EQ(textOf(first, "message"),
              "The server answered 404 (Not Found) for http://example.org/feed.xml.");
    driver.showUpToDate("Quoril", "0.9.2");
    EXPECT_FALSE(first);
    EXPECT_EQ(textOf(driver.dialog(), "message"), "Quoril 0.9.2 is the newest version available.");
    driver.dialog()->findChild<QPushButton*>("ok")->click();
    EXPECT_FALSE(driver.dialog()) << "the dialog closed";

    // The program's own controller: this test program's bundle names no feed.
    updater::SPUStandardUpdaterController controller(true, {}, {});
    EXPECT_FALSE(controller.updater()->canCheckForUpdates());
    controller.updater()->checkForUpdates();
    ASSERT_TRUE(controller.userDriver()->dialog());
    EXPECT_EQ(textOf(controller.userDriver()->dialog(), "heading"), "Updates are not set up");
}

TEST(StandardUserDriverTest, FailuresShowTheWarningSignAndWrapALongAddress) {
    updater::StandardUserDriver driver;
    driver.showUpToDate("Quoril", "0.9.2");
    // A plain report shows an "icon" label, and a failure shows "warningIcon" instead; the two
    // never appear together.
    EXPECT_TRUE(driver.dialog()->findChild<QLabel*>("icon"));
    EXPECT_FALSE(driver.dialog()->findChild<QLabel*>("warningIcon"));

    // Qt breaks a line after "/", but not inside a long query or name.
    const QString address = "http://127.0.0.1:40000/" + QString("redirect/").repeated(8) +
                            "feed.xml?session=" + QString(150, 'f');
    // The 150-character query value has no place where Qt would break a line on its own.
    driver.showFeedError("The server answered 404 (Not Found) for " + address.toStdString() + ".");
    QDialog* dialog = driver.dialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->findChild<QLabel*>("warningIcon"));
    EXPECT_FALSE(dialog->findChild<QLabel*>("icon"));
    auto* message = dialog->findChild<QLabel*>("message");
    ASSERT_TRUE(message);
    // Every line of the message fits inside the label, and the label inside the dialog.
    const QRect lines = message->fontMetrics().boundingRect(QRect(0, 0, message->width(), 100000),
                                                            Qt::TextWordWrap, message->text());
    // The message is measured at the label's width with word wrap and a tall height. Any word
    // wider than the label would make the lines wider than message->width().
    EXPECT_LE(lines.width(), message->width()) << message->text().toStdString();
    EXPECT_LE(lines.height(), message->height());
    EXPECT_LE(message->geometry().right(), dialog->width());
    // Once the zero-width spaces are removed, the message holds the full address unchanged.
    EXPECT_EQ(textOf(dialog, "message"), "The server answered 404 (Not Found) for " + address + ".");

    // A missing feed counts as a failure too.
    driver.showNoFeed("Quoril");
    EXPECT_TRUE(driver.dialog()->findChild<QLabel*>("warningIcon"));
}

TEST(StandardUserDriverTest, TheProgressWindowCancelsItsCheckAndGivesWayToTheReport) {
    updater::StandardUserDriver driver;
    int cancelled = 0;
    // Each run of the callback adds one to cancelled, so the counts show how many cancels
    // happened.
    driver.showUpdateCheckInProgress([&] { ++cancelled; });
    QDialog* window = driver.progressWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(textOf(window, "checking"), "Checking for updates…");
    // 2500 of 5000 bytes switches the text to downloading and sets the bar to half its maximum.
    driver.showDownloadProgress(2500, 5000);
    EXPECT_EQ(textOf(window, "checking"), "Downloading the update…");
    ASSERT_TRUE(window->findChild<QProgressBar*>());
    EXPECT_EQ(window->findChild<QProgressBar*>()->value() * 2, window->findChild<QProgressBar*>()->maximum());
    // Cancel runs the callback once and removes the progress window.
    window->findChild<QPushButton*>("cancel")->click();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(driver.progressWindow());

    // Escape cancels as well.
    driver.showUpdateCheckInProgress([&] { ++cancelled; });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape sent straight to the window cancels the check as well.
    QCoreApplication::sendEvent(driver.progressWindow(), &escape);
    EXPECT_EQ(cancelled, 2);
    EXPECT_FALSE(driver.progressWindow());

    // A report closes it without cancelling anything.
    driver.showUpdateCheckInProgress([&] { ++cancelled; });
    QPointer<QDialog> shown = driver.progressWindow();
    // The report takes the progress window off without running the callback.
    driver.showUpToDate("Quoril", "0.9.2");
    EXPECT_FALSE(driver.progressWindow());
    EXPECT_TRUE(driver.dialog());
    // Processing the posted DeferredDelete events deletes the window, which makes the QPointer
    // null; cancelled stays at 2.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown) << "deleted";
    EXPECT_EQ(cancelled, 2);
}

} // namespace
