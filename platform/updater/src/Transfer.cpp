/*
 * Carries out one Transfer. start() makes the shared object and calls begin(), which takes one of
 * three paths. For a file: URL it schedules readFile(). For a refused URL it schedules an error.
 * Otherwise it arms the overall timer and sends the first request. The transport reports back
 * through metaDataChanged(), readyRead() and finished(). Each first goes through answer(), which
 * accepts a 2xx status, follows a redirect with a new request, or ends on any other status. Data
 * passes through take(), which counts it against maxBytes, hands it to receive_ and rearms the
 * idle timer. Every outcome goes through end(), which acts once and may leave the object
 * destroyed.
 */
#include "Transfer.h"

#include <QCoreApplication>
#include <QFile>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace updater {

namespace {

// Files are read and handed on in pieces of 64 KiB.
constexpr qint64 filePieceSize = 64 * 1024;
// Longer addresses are shortened in messages: a redirect may name one of any length.
constexpr qsizetype longestShownAddress = 200;

std::string text(const QUrl& url) {
    QString shown = url.toDisplayString();
    if (shown.size() > longestShownAddress) {
        // Keeps two thirds of the limit at the start and a quarter at the end. For example, a
        // 500-character address becomes 133 characters, an ellipsis and the last 50. The surrogate
        // checks keep either cut from splitting a surrogate pair.
        qsizetype head = longestShownAddress * 2 / 3, tail = longestShownAddress / 4;
        if (shown.at(head).isLowSurrogate()) --head;
        if (shown.at(shown.size() - tail).isLowSurrogate()) --tail;
        shown = shown.left(head) + QChar(0x2026) + shown.right(tail);
    }
    return shown.toStdString();
}

bool isHttp(const QString& scheme) {
    return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https");
}

bool isRedirect(int status) {
    // Other 3xx codes, such as 300 or 304, end the transfer as an unexpected answer.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// An address as asked for: fragments are never sent.
QUrl asked(const QUrl& url) {
    // Path segments are normalized, so "a/./b" and "a/b" count as one address when looking for
    // loops.
    return url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
}

} // namespace

std::string byteCountText(std::int64_t bytes) {
    constexpr std::int64_t mebibyte = 1024 * 1024;
    // Only whole mebibytes are given in MiB. For example, 1073741824 gives "1024 MiB" and 1500000
    // gives "1500000 bytes".
    if (bytes >= mebibyte && bytes % mebibyte == 0) return fmt::format("{} MiB", bytes / mebibyte);
    return fmt::format("{} bytes", bytes);
}

std::string durationText(double seconds) {
    // Only whole minutes from two minutes up are given in minutes. For example, 600 gives "10
    // minutes", 90 gives "90 seconds" and 1 gives "1 second".
    if (seconds >= 120 && std::fmod(seconds, 60) == 0) return fmt::format("{:g} minutes", seconds / 60);
    return fmt::format("{:g} {}", seconds, seconds == 1 ? "second" : "seconds");
}

std::shared_ptr<Transfer> Transfer::start(HttpTransport* network, const foundation::URL& url,
                                          TransferLimits limits, Receive receive, Finish finish) {
    // It must be owned by a shared_ptr before begin(), because begin() and the timers take
    // weak_from_this().
    auto transfer = std::make_shared<Transfer>(url, limits, std::move(receive), std::move(finish));
    transfer->begin(network);
    return transfer;
}

Transfer::Transfer(const foundation::URL& url, TransferLimits limits, Receive receive, Finish finish)
    : url_(url)
    , limits_(limits)
    , receive_(std::move(receive))
    , finish_(std::move(finish))
    , current_(QString::fromStdString(url.absoluteString())) {}

Transfer::~Transfer() {
    // Destruction cancels every pending callback and drops the request without calling finish_.
    auto& loop = foundation::RunLoop::main();
    loop.cancel(timer_);
    loop.cancel(idleTimer_);
    loop.cancel(fileRead_);
    detachReply();
}

void Transfer::begin(HttpTransport* network) {
    // The scheme is compared in lower case, so "HTTPS:" counts as https.
    const QString scheme = current_.scheme().toLower();
    // A file: URL with allowsFiles false falls through and is refused as not http.
    if (scheme == QLatin1StringView("file") && limits_.allowsFiles) {
        // Later, so that every transfer ends after start() returned.
        fileRead_ = foundation::RunLoop::main().perform([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->readFile();
        });
        return;
    }
    const auto refuse = [&](std::string why) {
        fileRead_ = foundation::RunLoop::main().perform([weak = weak_from_this(), why = std::move(why)] {
            if (auto self = weak.lock()) self->end(why);
        });
    };
    if (!isHttp(scheme)) return refuse(fmt::format("{} is not an http or https address.", text(current_)));
    if (!network)
        return refuse(QCoreApplication::instance()
                          ? httpTransportError()
                          : "The network cannot be used without a Qt application object.");

    network_ = network;
    // Armed once, so the overall limit covers every redirect of the transfer.
    timer_ = foundation::RunLoop::main().scheduleAfter(limits_.timeout, [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->timer_ = 0;
            self->timedOut(false);
        }
    });
    request();
}

void Transfer::request() {
    answered_ = false;
    reply_.reset(); // the previous address's answer ends first
    // Each address is recorded before it is asked. follow() uses the list both for loops and for
    // the redirect count.
    asked_.push_back(asked(current_));
    reply_ = network_->get(current_, *this);
    // Armed for each request, so waiting for the first answer also counts against the idle limit.
    if (limits_.idleTimeout) armIdleTimer();
}

void Transfer::readFile() {
    // Cleared because this task is the one running, so there is nothing left to cancel.
    fileRead_ = 0;
    const std::string path = url_.path();
    std::error_code error;
    // Only a regular file: a FIFO or device would block the main thread or never end.
    if (!std::filesystem::is_regular_file(path, error))
        return end(fmt::format("The file {} does not exist or is not a regular file.", path));
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return end(fmt::format("The file {} could not be read: {}", path, file.errorString().toStdString()));
    while (true) {
        const QByteArray piece = file.read(filePieceSize);
        // read() gives an empty piece both at the end and on a failure, so the error is checked
        // after the loop.
        if (piece.isEmpty()) break;
        // False means the transfer ended and may already be destroyed, so nothing more may touch
        // it.
        if (!take(piece)) return;
    }
    if (file.error() != QFileDevice::NoError)
        return end(fmt::format("The file {} could not be read: {}", path, file.errorString().toStdString()));
    end(std::nullopt);
}

bool Transfer::answer() {
    // Once a 2xx status has been accepted, every later report passes straight through.
    if (answered_) return true;
    const auto status = reply_->status();
    if (!status) return true; // nothing yet, or a failure finished() names
    const int code = *status;
    if (code >= 200 && code < 300) {
        answered_ = true;
        // Receiving the headers counts as activity for the idle timer.
        if (limits_.idleTimeout) armIdleTimer();
        const auto length = reply_->contentLength();
        // An announced length above the cap ends the transfer before any body is read. For
        // example, with maxBytes 1000, a Content-Length of 2000 ends it at once.
        if (!length || *length <= limits_.maxBytes) return true;
        end(fmt::format("{} holds more than {}.", text(current_), byteCountText(limits_.maxBytes)));
        return false;
    }
    if (isRedirect(code)) {
        // A redirect without a Location header falls through to the error below.
        if (const QByteArray location = reply_->location(); !location.isEmpty()) return follow(location);
    }
    // At once: the body of an error page is never read.
    const QString reason = reply_->reasonPhrase();
    end(reason.isEmpty()
            ? fmt::format("The server answered {} for {}.", code, text(current_))
            : fmt::format("The server answered {} ({}) for {}.", code, reason.toStdString(), text(current_)));
    return false;
}

bool Transfer::follow(const QByteArray& location) {
    const QUrl target = current_.resolved(QUrl(QString::fromUtf8(location.trimmed())));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid())
        end(fmt::format("The server redirected to \"{}\", which is not an address.",
                        text(QUrl(QString::fromUtf8(location)))));
    else if (!isHttp(scheme))
        end(fmt::format("The server redirected to {}, which is not an http or https address.", text(target)));
    else if (current_.scheme().toLower() == QLatin1StringView("https") && scheme == QLatin1StringView("http"))
        end(fmt::format("The server redirected from a secure address to the insecure {}.", text(target)));
    else if (asked_.contains(asked(target)))
        end(fmt::format("The server redirected in a loop, back to {}.", text(target)));
    else if (asked_.size() > maximumRedirects)
        end(fmt::format("The server redirected more than {} times, last to {}.", maximumRedirects,
                        text(target)));
    else {
        current_ = target;
        request();
    }
    // Always false: either the transfer ended or the old reply was replaced, so the caller must
    // not read it.
    return false;
}

void Transfer::metaDataChanged() {
    answer();
}

void Transfer::readyRead() {
    // Data that arrives before a 2xx status is known is left in the reply. finished() reads it
    // later.
    if (!answer() || !answered_) return;
    take(reply_->readAll());
}

void Transfer::finished() {
    if (!answer()) return;
    // The transport's own failure is named before the missing status, as it says more.
    if (const auto error = reply_->error())
        return end(fmt::format("{} could not be read: {}", text(current_), error->toStdString()));
    if (!answered_) return end(fmt::format("{} gave no answer.", text(current_)));
    if (!take(reply_->readAll())) return;
    end(std::nullopt);
}

bool Transfer::take(QByteArrayView piece) {
    // An empty piece is neither counted nor counted as activity.
    if (piece.isEmpty()) return true;
    received_ += piece.size();
    // Checked before receive_, so the piece that passes the cap is never handed on. For example,
    // with maxBytes 100, pieces of 60 and 60 give 120, and the second piece is refused.
    if (received_ > limits_.maxBytes) {
        end(fmt::format("{} holds more than {}.", text(current_), byteCountText(limits_.maxBytes)));
        return false;
    }
    if (auto error = receive_(piece)) {
        end(std::move(error));
        return false;
    }
    // reply_ is null while reading a file, so no idle timer runs there.
    if (limits_.idleTimeout && reply_) armIdleTimer();
    return true;
}

void Transfer::armIdleTimer() {
    auto& loop = foundation::RunLoop::main();
    // The previous timer is cancelled first, so only one idle timer is ever pending.
    loop.cancel(idleTimer_);
    idleTimer_ = loop.scheduleAfter(*limits_.idleTimeout, [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->idleTimer_ = 0;
            self->timedOut(true);
        }
    });
}

void Transfer::timedOut(bool idle) {
    const std::string limit = durationText(idle ? *limits_.idleTimeout : limits_.timeout);
    // Only a server that sent nothing at all "did not answer".
    if (!answered_) return end(fmt::format("{} did not answer within {}.", text(current_), limit));
    if (idle) return end(fmt::format("{} sent nothing for {}.", text(current_), limit));
    // Only the whole-transfer limit reaches here after a 2xx answer, so the message gives what
    // came, and of how much when the length is known.
    const auto length = reply_ ? reply_->contentLength() : std::nullopt;
    end(fmt::format("{} did not finish within {}: {} came.", text(current_), limit,
                    length ? fmt::format("{} of {} bytes", received_, *length)
                           : fmt::format("{} bytes", received_)));
}

void Transfer::end(std::optional<std::string> error) {
    // Reports and timers that come after the end are ignored.
    if (ended_) return;
    ended_ = true;
    auto& loop = foundation::RunLoop::main();
    loop.cancel(timer_);
    loop.cancel(idleTimer_);
    timer_ = idleTimer_ = 0;
    detachReply();
    // Moved out so it runs once and is no longer stored if the call destroys this.
    auto finish = std::move(finish_);
    finish(std::move(error)); // may destroy this
}

void Transfer::detachReply() {
    reply_.reset();
}

} // namespace updater
