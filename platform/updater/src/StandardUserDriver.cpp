/*
 * Shows the updater's reports to the user. Each show method fills an UpdateDialogContent and
 * passes it to present(). present() closes the check-progress window, deletes any earlier dialog
 * and opens a new one. Without a QApplication it only logs the heading and message.
 * showUpdateCheckInProgress makes the progress window. showDownloadProgress updates it, and
 * dismissUpdateCheckInProgress removes it, as does any report. dialog_ and progress_ hold the
 * current windows, and dialog() and progressWindow() return them only while they are visible.
 */
#include "updater/StandardUserDriver.h"

#include "UpdateDialog.h"
#include "foundation/Logger.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QLocale>
#include <QUrl>

namespace updater {

namespace {

const foundation::Logger& logger() {
    static const foundation::Logger log("org.quoril.updater", "dialog");
    return log;
}

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QString longDate(foundation::Date date) {
    // Seconds since 1970 are scaled to milliseconds. Only the date is shown, in the default
    // locale's long format.
    const auto milliseconds = qint64(date.timeIntervalSince1970() * 1000.0);
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(milliseconds).date(), QLocale::LongFormat);
}

bool openWithDesktop(const foundation::URL& url) {
    // The default opener. It returns whether the desktop accepted the address.
    return QDesktopServices::openUrl(QUrl(qt(url.absoluteString())));
}

} // namespace

StandardUserDriver::StandardUserDriver(std::weak_ptr<UserDriverDelegate> delegate, URLOpener openURL)
    : delegate_(std::move(delegate))
    , openURL_(openURL ? std::move(openURL) : URLOpener(openWithDesktop)) {}

StandardUserDriver::~StandardUserDriver() {
    // Both windows go with the driver.
    delete dialog_.data();
    delete progress_.data();
}

QDialog* StandardUserDriver::dialog() const {
    // Null for a dialog that was hidden or is gone, not only one never made.
    return dialog_ && dialog_->isVisible() ? dialog_.data() : nullptr;
}

QDialog* StandardUserDriver::progressWindow() const {
    return progress_ && progress_->isVisible() ? progress_.data() : nullptr;
}

void StandardUserDriver::showUpToDate(const std::string& applicationName, const std::string& version) {
    UpdateDialogContent content;
    content.heading = localized("You’re up to date");
    content.message =
        localized("%1 %2 is the newest version available.").arg(qt(applicationName), qt(version));
    present(content);
}

void StandardUserDriver::showUpdateFound(const FoundUpdate& update) {
    UpdateDialogContent content;
    content.heading = localized("A new version of %1 is available").arg(qt(update.applicationName));
    const QString name = qt(update.applicationName), version = qt(update.item.version.text()),
                  current = qt(update.currentVersion);
    // With a publication date the message names it. Without one the shorter sentence is used, with
    // one placeholder fewer.
    content.message = update.item.publicationDate
                          ? localized("%1 %2 was published on %3. You have version %4.")
                                .arg(name, version, longDate(*update.item.publicationDate), current)
                          : localized("%1 %2 is available. You have version %3.").arg(name, version, current);
    content.notes = qt(update.item.notes).trimmed();
    // The dialog shows the path and the failure only when set. Both may be absent.
    if (update.downloadedFile) content.downloadedFile = qt(update.downloadedFile->string());
    if (update.downloadError)
        content.downloadError = localized("The download failed. %1").arg(qt(*update.downloadError));
    content.offersUpdate = true;
    // Only a web page is opened, whoever made the report.
    if (update.downloadPage && (update.downloadPage->scheme() == "http" || update.downloadPage->scheme() == "https"))
        content.downloadPage = update.downloadPage;
    present(content);
}

void StandardUserDriver::showFeedError(const std::string& description) {
    UpdateDialogContent content;
    content.heading = localized("The update feed could not be read");
    content.message = qt(description);
    content.warning = true;
    present(content);
}

void StandardUserDriver::showNoFeed(const std::string& applicationName) {
    UpdateDialogContent content;
    content.heading = localized("Updates are not set up");
    content.message = localized("No update feed is configured for %1.").arg(qt(applicationName));
    content.warning = true;
    present(content);
}

void StandardUserDriver::showUpdateCheckInProgress(std::function<void()> cancel) {
    dismissUpdateCheckInProgress();
    // Without a QApplication no window can be shown. The cancel callback is then dropped and never
    // called.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    progress_ = makeCheckProgressWindow(std::move(cancel));
    progress_->show();
    progress_->raise();
    progress_->activateWindow();
}

void StandardUserDriver::showDownloadProgress(std::int64_t received, std::optional<std::int64_t> expected) {
    // Without a progress window the download's progress is not shown at all.
    if (progress_) updater::showDownloadProgress(progress_, received, expected);
}

void StandardUserDriver::dismissUpdateCheckInProgress() {
    if (!progress_) return;
    // Later: this may be called from the window's own Cancel.
    progress_->hide();
    progress_->deleteLater();
    progress_ = nullptr;
}

void StandardUserDriver::present(const UpdateDialogContent& content) {
    dismissUpdateCheckInProgress(); // a report ends the check
    // At most one report is open: a newer report replaces the older dialog.
    delete dialog_.data();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Without widgets the report still reaches the log, heading first.
        logger().notice("{} {}", content.heading.toStdString(), content.message.toStdString());
        return;
    }
    auto* dialog = makeUpdateDialog(content, openURL_);
    dialog_ = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace updater
