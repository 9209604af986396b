// The http(s) transport of the updater over Qt Network, loaded by the updater on first use.
#include "HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>

namespace updater {

namespace {

// Wraps one QNetworkReply and forwards its three signals to the observer. The connections use
// context_ as their receiver, so they end with this object.
class QtHttpRequest final : public HttpRequest {
public:
    QtHttpRequest(QNetworkAccessManager& network, const QUrl& url, HttpRequestObserver& observer) {
        QNetworkRequest request(url);
        // The transfer follows redirects itself, asking each address once.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Asks for one address only: the reply reports a 3xx with its Location header rather than
        // following it.
        reply_ = network.get(request);
        // The lambdas call the observer through this pointer, so the observer must outlive the
        // request.
        auto* observed = &observer;
        QObject::connect(reply_, &QNetworkReply::metaDataChanged, &context_,
                         [observed] { observed->metaDataChanged(); });
        QObject::connect(reply_, &QNetworkReply::readyRead, &context_, [observed] { observed->readyRead(); });
        QObject::connect(reply_, &QNetworkReply::finished, &context_, [observed] { observed->finished(); });
    }

    ~QtHttpRequest() override {
        // Disconnecting before abort() keeps anything the abort emits from reaching the observer
        // during destruction.
        QObject::disconnect(reply_, nullptr, &context_, nullptr);
        reply_->abort();
        // Deleted later, not at once: the destructor can run inside one of the reply's own
        // signals, when the observer's finished() drops the request.
        reply_->deleteLater();
    }

    // Empty until the status line has arrived, and for a failure that never got one.
    std::optional<int> status() const override {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) return std::nullopt;
        return status.toInt();
    }

    QString reasonPhrase() const override {
        return reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    }

    // Empty when the server sent no Content-Length.
    std::optional<qint64> contentLength() const override {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid()) return std::nullopt;
        return length.toLongLong();
    }

    QByteArray location() const override { return reply_->rawHeader("Location"); }

    QByteArray readAll() override { return reply_->readAll(); }

    std::optional<QString> error() const override {
        if (reply_->error() == QNetworkReply::NoError) return std::nullopt;
        return reply_->errorString();
    }

private:
    QObject context_; // ties the reply's signals to this request
    QNetworkReply* reply_ = nullptr;
};

class QtHttpTransport final : public HttpTransport {
public:
    std::unique_ptr<HttpRequest> get(const QUrl& url, HttpRequestObserver& observer) override {
        return std::make_unique<QtHttpRequest>(network_, url, observer);
    }

private:
    QNetworkAccessManager network_;
};

} // namespace

} // namespace updater

// Exported with C linkage under the name the loader looks up with dlsym. The caller owns the
// returned transport.
extern "C" __attribute__((visibility("default"))) updater::HttpTransport* quorilMakeHttpTransport() {
    return new updater::QtHttpTransport;
}
