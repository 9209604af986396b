/*
 * Runs the updater's checks. start() publishes canCheck and arms a timer; check() streams the feed
 * through a Transfer into feedData_; feedRead() parses it and compares the newest item with the
 * host's CFBundleVersion; offer() either reports the update at once or first downloads its
 * enclosure. A completed check ends in finish(), and a cancelled one in cancel(); both clear
 * inCheck, dismiss any progress window, republish canCheck and reschedule. checkNumber_ ties
 * delayed progress windows and cancel requests to the check they were made for, and callbacks
 * posted to the main run loop hold a weak pointer, so they do nothing once the core is gone.
 */
#include "UpdaterCore.h"

#include "DownloadFileName.h"
#include "foundation/Logger.h"
#include "foundation/MainThread.h"
#include "foundation/RunLoop.h"
#include "foundation/UserFolders.h"

#include <QCoreApplication>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace updater {

namespace {

// The feed body is capped at 1024 × 1024 bytes, and feedTimeout is passed as the transfer's
// timeout.
constexpr std::int64_t largestFeed = 1024 * 1024;
constexpr double feedTimeout = 30;

const foundation::Logger& logger() {
    static const foundation::Logger log("org.quoril.updater", "check");
    return log;
}

// The main bundle, or a bundle without an identifier, uses the standard defaults. Any other bundle
// gets a suite named by its identifier and falls back to standard when that suite cannot be made.
std::shared_ptr<foundation::UserDefaults> suiteOf(const foundation::Bundle& host) {
    if (&host == foundation::Bundle::main().get() || !host.bundleIdentifier())
        return foundation::UserDefaults::standard();
    if (auto suite = foundation::UserDefaults::make(*host.bundleIdentifier())) return suite;
    return foundation::UserDefaults::standard();
}

// A missing or empty key gives no feed, so check() reports "no feed" to the user. A string that
// does not parse as an absolute URL is logged and also gives no feed.
std::optional<foundation::URL> feedOf(const foundation::Bundle& host) {
    const auto* text = host.objectForInfoDictionaryKey(SPUUpdater::feedURLKey).string();
    if (!text || text->empty()) return std::nullopt;
    auto url = foundation::URL::fromString(*text);
    if (!url) logger().error("The update feed \"{}\" is no absolute URL; no check is possible", *text);
    return url;
}

std::string infoText(const foundation::Bundle& bundle, std::string_view key) {
    const auto* text = bundle.objectForInfoDictionaryKey(key).string();
    return text ? *text : std::string();
}

bool isHttp(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

// A missing or zero length means the size is unknown. A length above the int64 maximum, such as
// 2^63, is also treated as unknown rather than being cast to a negative number.
std::optional<std::int64_t> expectedLength(const FeedEnclosure& enclosure) {
    const auto length = enclosure.length.value_or(0);
    if (length == 0 || length > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return std::int64_t(length);
}

} // namespace

// A null host falls back to the main bundle. defaults and feed are computed from host, which the
// header declares first, so host is already set when they are initialised.
SPUUpdater::Core::Core(std::shared_ptr<foundation::Bundle> hostBundle, std::shared_ptr<UserDriver> userDriver,
                       std::weak_ptr<UpdaterDelegate> updaterDelegate)
    : host(hostBundle ? std::move(hostBundle) : foundation::Bundle::main())
    , driver(std::move(userDriver))
    , delegate(std::move(updaterDelegate))
    , defaults(suiteOf(*host))
    , feed(feedOf(*host)) {}

// Invalidating the timer stops a scheduled check from firing, and endProgress() dismisses a
// progress window that is still showing.
SPUUpdater::Core::~Core() {
    if (timer_) timer_->invalidate();
    endProgress();
    download_.reset();
    transfer_.reset();
}

// The posted work captures only a weak pointer, so it is dropped if the core has been destroyed
// before the main loop runs it.
void SPUUpdater::Core::onMain(std::function<void(Core&)> work) {
    if (foundation::isMainThread()) return work(*this);
    foundation::RunLoop::main().perform([weak = weak_from_this(), work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

// Settings

bool SPUUpdater::Core::automaticallyChecks() const {
    // A missing or non-boolean value counts as off, so automatic checks are opt-in.
    return defaults->objectForKey(automaticallyChecksForUpdatesKey).boolValue().value_or(false);
}

bool SPUUpdater::Core::automaticallyDownloads() const {
    return defaults->objectForKey(automaticallyDownloadsUpdatesKey).boolValue().value_or(false);
}

// A missing, NaN, infinite, zero or negative stored interval falls back to
// defaultUpdateCheckInterval.
foundation::TimeInterval SPUUpdater::Core::interval() const {
    const auto stored = defaults->objectForKey(updateCheckIntervalKey).number<double>();
    if (!stored || !std::isfinite(*stored) || *stored <= 0) return defaultUpdateCheckInterval;
    return *stored;
}

std::optional<foundation::Date> SPUUpdater::Core::lastCheck() const {
    return defaults->objectForKey(lastUpdateCheckDateKey).date();
}

// Returns an empty path when there is no cache folder; offer() turns that into a download error.
// Otherwise the path is <cache>/<suite name>/updates.
std::filesystem::path SPUUpdater::Core::downloadFolder() const {
    const std::string cache = foundation::cacheFolder();
    if (cache.empty()) return {};
    return std::filesystem::path(cache) / defaults->suiteName() / "updates";
}

// Tries CFBundleName, then CFBundleDisplayName, then the bundle identifier, then the program
// file's name.
std::string SPUUpdater::Core::applicationName() const {
    for (const char* key : {"CFBundleName", "CFBundleDisplayName"})
        if (auto name = infoText(*host, key); !name.empty()) return name;
    if (host->bundleIdentifier()) return *host->bundleIdentifier();
    return foundation::Bundle::programPath().filename().string();
}

std::string SPUUpdater::Core::displayedVersion() const {
    if (auto version = infoText(*host, "CFBundleShortVersionString"); !version.empty()) return version;
    return infoText(*host, "CFBundleVersion");
}

// Checks

void SPUUpdater::Core::start() {
    // exchange() makes start() run its body once, even when two threads call it together.
    if (started.exchange(true)) return;
    publishCanCheck();
    reschedule();
}

void SPUUpdater::Core::check(Kind kind) {
    if (!started) {
        logger().notice("A check for updates was asked of an updater that is not started");
        return;
    }
    // A user check arriving during a scheduled one promotes that check, so its result is shown
    // even when it is "up to date" or an error, and the progress window is scheduled.
    if (inCheck) {
        // No second check; the one under way now shows its result, whatever it is.
        if (kind == Kind::user && kind_ != Kind::user) {
            kind_ = Kind::user;
            showProgressLater();
        }
        return;
    }
    // With no feed, only a user check is told about it; a scheduled one stays silent.
    if (!feed) {
        if (kind == Kind::user && driver) driver->showNoFeed(applicationName());
        return;
    }
    inCheck = true;
    kind_ = kind;
    // The new number makes pending progress timers and cancel closures from earlier checks ignore
    // this one.
    ++checkNumber_;
    publishCanCheck();
    if (kind == Kind::user) showProgressLater();
    // The periodic timer is stopped so no scheduled check fires during this check; finish() or
    // cancel() arms it again.
    if (timer_) timer_->invalidate();
    timer_.reset();
    feedData_.clear();
    // Each received piece is appended to feedData_, and completion goes to feedRead() with the
    // transfer's error, if there is one.
    transfer_ = Transfer::start(
        network(), *feed, TransferLimits{.maxBytes = largestFeed, .timeout = feedTimeout},
        [this](QByteArrayView piece) -> std::optional<std::string> {
            feedData_.append(piece);
            return std::nullopt;
        },
        [this](std::optional<std::string> error) { feedRead(std::move(error)); });
}

void SPUUpdater::Core::feedRead(std::optional<std::string> error) {
    // A transfer error or a parse failure ends the check as a failure, with its message.
    if (error) return finish({}, false, std::move(error));
    UpdateFeed parsed;
    try {
        parsed = UpdateFeed::parse(std::string_view(feedData_.constData(), std::size_t(feedData_.size())));
    } catch (const FeedError& fault) {
        return finish({}, false, fault.what());
    }
    feedData_.clear();
    // The running version is CFBundleVersion, not the short version that is displayed. If it does
    // not parse, no comparison is possible.
    const std::string running = infoText(*host, "CFBundleVersion");
    const auto current = Version::parse(running);
    if (!current)
        return finish({}, false,
                      fmt::format("The version of {}, \"{}\", is not a dot-separated number, so no feed "
                                  "version can be compared with it.",
                                  applicationName(), running));
    const FeedItem* newest = parsed.newestItem();
    // An empty feed, or a newest item that is not strictly newer, reports "up to date" with
    // newer=false, so a scheduled check shows nothing.
    if (!newest || !(newest->version > *current)) {
        return finish([name = applicationName(), version = displayedVersion()](
                          UserDriver& driver) { driver.showUpToDate(name, version); },
                      false);
    }
    FoundUpdate update{applicationName(), displayedVersion(), *newest, std::nullopt, std::nullopt};
    // Only a web page is ever opened: a javascript:, file: or other link is not offered.
    if (auto link = foundation::URL::fromString(newest->link); link && isHttp(link->scheme()))
        update.downloadPage = *link;
    offer(std::move(update), newest->enclosure ? &*newest->enclosure : nullptr);
}

void SPUUpdater::Core::offer(FoundUpdate update, const FeedEnclosure* enclosure) {
    // show turns an update into a Report that carries its own copy, so the report outlives the
    // download callback that built it.
    const auto show = [](FoundUpdate shown) {
        return [shown = std::move(shown)](UserDriver& driver) { driver.showUpdateFound(shown); };
    };
    // The enclosure is downloaded only when one exists and both automatic checks and automatic
    // downloads are on. Otherwise the update is offered at once.
    if (!enclosure || !automaticallyChecks() || !automaticallyDownloads()) return finish(show(update), true);
    const auto folder = downloadFolder();
    if (folder.empty()) {
        update.downloadError = "There is no folder to save it in: neither XDG_CACHE_HOME nor HOME is set.";
        logger().error("The update was not downloaded: {}", *update.downloadError);
        return finish(show(update), true);
    }
    // A feed from the web never names a file on this machine.
    const bool allowsFiles = feed->isFileURL();
    // The completion handler logs and records the file or error and finishes with newer=true, so
    // even a scheduled check shows the result.
    download_ = std::make_unique<EnclosureDownload>(
        network(), *enclosure, folder, downloadFileName(enclosure->url, update.item.version), allowsFiles,
        [this, show, update](std::optional<std::filesystem::path> file,
                             std::optional<std::string> error) mutable {
            if (error) logger().error("The update was not downloaded: {}", *error);
            update.downloadedFile = std::move(file);
            update.downloadError = std::move(error);
            finish(show(std::move(update)), true);
        },
        [this, expected = expectedLength(*enclosure)](std::int64_t received) {
            if (kind_ == Kind::user && driver) driver->showDownloadProgress(received, expected);
        });
}

// The posted lambda takes ownership of transfer_ and download_, so they are destroyed on a later
// turn rather than inside their own callback. The download is held as a shared_ptr inside that
// lambda.
void SPUUpdater::Core::finish(Report report, bool newer, std::optional<std::string> error) {
    // The transfer or download that called this is released on a later turn, after it returned.
    foundation::RunLoop::main().perform(
        [transfer = std::move(transfer_),
         download = std::shared_ptr<EnclosureDownload>(std::move(download_))] {});
    // The date is stored on failure too, so a failing feed waits a full interval before the next
    // scheduled attempt.
    defaults->setObject(foundation::PropertyList(foundation::Date::now()), lastUpdateCheckDateKey);
    inCheck = false;
    endProgress();
    publishCanCheck();
    reschedule();
    if (error) {
        // An error is shown to the user only for a user check; a scheduled check just logs it.
        if (kind_ == Kind::user && driver) return driver->showFeedError(*error);
        logger().error("The scheduled check for updates failed: {}", *error);
        return;
    }
    // A scheduled check speaks only of a newer version.
    if ((kind_ == Kind::user || newer) && driver && report) report(*driver);
}

// A cancel carrying an older check's number is ignored. A cancelled check stores no date and sends
// no report.
void SPUUpdater::Core::cancel(std::uint64_t number) {
    if (!inCheck || number != checkNumber_) return;
    logger().notice("The check for updates was cancelled");
    inCheck = false;
    endProgress();
    transfer_.reset();
    download_.reset();
    feedData_.clear();
    publishCanCheck();
    reschedule();
}

// Progress of a check the user asked for

void SPUUpdater::Core::showProgressLater() {
    // Does nothing with no driver, with a timer already pending, or with the window already shown.
    if (!driver || progressTimer_ || progressShown_) return;
    // The window appears only if the same check is still running progressDelay (0.5) later, so a
    // check that ends sooner never shows one.
    progressTimer_ = foundation::RunLoop::main().scheduleAfter(
        progressDelay, [weak = weak_from_this(), number = checkNumber_] {
            auto self = weak.lock();
            if (!self) return;
            // The token is cleared first so a later showProgressLater() can arm a new timer.
            self->progressTimer_ = 0;
            if (!self->inCheck || self->checkNumber_ != number) return;
            self->progressShown_ = true;
            // On a later turn: a driver may cancel from within a report of the download it stops.
            self->driver->showUpdateCheckInProgress([weak, number] {
                foundation::RunLoop::main().perform([weak, number] {
                    if (auto core = weak.lock()) core->cancel(number);
                });
            });
        });
}

// Cancels a pending timer and asks the driver to dismiss the window only if it was actually shown.
void SPUUpdater::Core::endProgress() {
    foundation::RunLoop::main().cancel(progressTimer_);
    progressTimer_ = 0;
    if (!progressShown_) return;
    progressShown_ = false;
    if (driver) driver->dismissUpdateCheckInProgress();
}

// Scheduling

void SPUUpdater::Core::reschedule() {
    // Example: with a 86400 interval and the last check 3600 seconds ago, the delay is 82800. With
    // the last check two days ago, the delay is ≤ 0 and becomes overdueCheckDelay. With a last
    // check 10 days in the future, the delay is clamped to 86400.
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!started || !feed || inCheck || !automaticallyChecks()) return;
    // The stored interval is never shorter than minimumUpdateCheckInterval.
    const double every = std::max(interval(), minimumUpdateCheckInterval);
    // When no check has ever been made, the first one waits overdueCheckDelay.
    double delay = overdueCheckDelay;
    if (const auto last = lastCheck()) {
        delay = (*last + every).timeIntervalSinceNow();
        if (delay <= 0) delay = overdueCheckDelay;
        // A clock set back before the last check waits no longer than one interval.
        delay = std::min(delay, every);
    }
    // The timer holds only a weak pointer, so it does nothing once the core is gone.
    timer_ = foundation::Timer::scheduledTimer(delay, false, [weak = weak_from_this()](foundation::Timer&) {
        if (auto self = weak.lock()) self->scheduledCheckDue();
    });
}

void SPUUpdater::Core::scheduledCheckDue() {
    // timer_ is released because it has fired; reschedule() or the next finish() makes a new one.
    timer_.reset();
    if (!started || !feed || inCheck || !automaticallyChecks()) return;
    // If the wall clock still puts the next check more than a second away, the timer is re-armed
    // instead of checking early; the second of slack lets slightly early timers through.
    const double every = std::max(interval(), minimumUpdateCheckInterval);
    // A timer runs on uptime; the wall clock may have been set back meanwhile.
    if (const auto last = lastCheck(); last && (*last + every).timeIntervalSinceNow() > 1)
        return reschedule();
    check(Kind::scheduled);
}

void SPUUpdater::Core::publishCanCheck() {
    // canCheck is true only when the updater is started, has a feed and has no check under way. It
    // is sent only on a change, so subscribers see no repeats.
    const bool value = started && feed && !inCheck;
    if (canCheck.value() != value) canCheck.send(value);
}

HttpTransport* SPUUpdater::Core::network() {
    // The transport is made once. Without a QCoreApplication no attempt is made and networkTried_
    // stays false, so a call after the application exists tries again.
    if (networkTried_ || !QCoreApplication::instance()) return network_.get();
    networkTried_ = true;
    std::string error;
    network_ = makeHttpTransport(error);
    // Checks then fail with this sentence; file: feeds still work.
    if (!network_) logger().error("{}", error);
    return network_.get();
}

} // namespace updater
