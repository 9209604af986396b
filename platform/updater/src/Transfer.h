#pragma once

#include "HttpTransport.h"
#include "foundation/RunLoop.h"
#include "foundation/URL.h"

#include <QByteArrayView>
#include <QUrl>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace updater {

// The bounds of one transfer of outside data. Times are seconds on the main run loop's clock.
struct TransferLimits {
    std::int64_t maxBytes = 0;
    // For the whole transfer, redirects included.
    double timeout = 30;
    // Between pieces of data, when set.
    std::optional<double> idleTimeout{};
    bool allowsFiles = true;
};

// Reads a URL's content on the main thread: a file: URL from disk on a later turn of the main
// run loop, an http or https URL through the network transport, following up to
// maximumRedirects redirects, each address asked once, only to http(s) and never from https to
// http. Any other scheme, a redirect loop, more than maxBytes, a time limit, an HTTP status
// other than 2xx or a transport error ends it with an error sentence for the user. Destroying it
// stops it without a call.
class Transfer : public std::enable_shared_from_this<Transfer>, private HttpRequestObserver {
public:
    // Takes each piece of the content in order; an error it returns ends the transfer.
    using Receive = std::function<std::optional<std::string>(QByteArrayView)>;
    // Called once, unless the transfer is destroyed first; it may destroy the transfer.
    using Finish = std::function<void(std::optional<std::string> error)>;

    static constexpr int maximumRedirects = 10;

    // `network` is used for http(s) only; without it such a URL fails.
    static std::shared_ptr<Transfer> start(HttpTransport* network, const foundation::URL& url,
                                           TransferLimits limits, Receive receive, Finish finish);
    ~Transfer();

    Transfer(const foundation::URL& url, TransferLimits limits, Receive receive, Finish finish);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

private:
    void begin(HttpTransport* network);
    void request();
    void readFile();
    void metaDataChanged() override;
    void readyRead() override;
    void finished() override;
    // Takes the answer's status once it is known; false when the transfer went on to a redirect's
    // target or ended (and may be gone).
    bool answer();
    bool follow(const QByteArray& location);
    // False when the transfer ended (and may be gone).
    bool take(QByteArrayView piece);
    void armIdleTimer();
    void timedOut(bool idle);
    void end(std::optional<std::string> error);
    void detachReply();

    const foundation::URL url_;
    const TransferLimits limits_;
    Receive receive_;
    Finish finish_;
    QUrl current_;
    QVector<QUrl> asked_; // every address asked, for loops
    HttpTransport* network_ = nullptr;
    std::unique_ptr<HttpRequest> reply_;
    bool answered_ = false; // by the current address, with a 2xx status
    std::int64_t received_ = 0;
    foundation::RunLoop::Token timer_ = 0;
    foundation::RunLoop::Token idleTimer_ = 0;
    foundation::RunLoop::Token fileRead_ = 0;
    bool ended_ = false;
};

// "1 MiB", "300 bytes": a size limit as the user reads it.
std::string byteCountText(std::int64_t bytes);
// "30 seconds", "10 minutes".
std::string durationText(double seconds);

} // namespace updater
