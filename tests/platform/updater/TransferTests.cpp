// What a transfer's time limits say: that the server never answered, went quiet, or was still
// sending when the whole time was up.
#include "EventPolling.h"
#include "TestHttpServer.h"
#include "Transfer.h"
#include "foundation/Clock.h"

#include <gtest/gtest.h>

namespace {

class TransferTest : public testing::Test {
protected:
    // Starts reading `path` from the server within `limits`; true once the server has the request.
    bool start(const std::string& path, updater::TransferLimits limits) {
        const int asked = server_.requests(path);
        received_.clear();
        ended_ = false;
        error_.reset();
        transfer_ = updater::Transfer::start(
            network_.get(), *foundation::URL::fromString(server_.url(path)), limits,
            [this](QByteArrayView piece) -> std::optional<std::string> {
                received_.append(piece);
                return std::nullopt;
            },
            [this](std::optional<std::string> error) {
                ended_ = true;
                error_ = std::move(error);
            });
        return pollEvents([&] { return server_.requests(path) == asked + 1; });
    }

    // Sends `bytes` more of the held body and waits until the transfer took them.
    bool send(const std::string& path, const QByteArray& bytes) {
        const auto expected = received_.size() + bytes.size();
        server_.send(path, bytes);
        return pollEvents([&] { return received_.size() == expected; });
    }

    foundation::ScopedManualClock clock_{foundation::Date(800'000'000)};
    testing_support::TestHttpServer server_;
    std::string why_;
    std::unique_ptr<updater::HttpTransport> network_ = updater::makeHttpTransport(why_);
    std::shared_ptr<updater::Transfer> transfer_;
    QByteArray received_;
    bool ended_ = false;
    std::optional<std::string> error_;
};

TEST_F(TransferTest, ATimeLimitSaysWhetherTheServerNeverAnsweredWentQuietOrWasStillSending) {
    ASSERT_TRUE(network_) << why_;
    auto& loop = foundation::RunLoop::main();
    const updater::TransferLimits whole{.maxBytes = 1000, .timeout = 30};
    const updater::TransferLimits paced{.maxBytes = 1000, .timeout = 600, .idleTimeout = 30};
    const QByteArray body(100, 'x');
    server_.answer("/silent", {.stall = true});
    server_.answer("/slow", {.body = body, .holdsBody = true});

    // Half the feed came in 30 seconds: it did answer.
    ASSERT_TRUE(start("/slow", whole));
    ASSERT_TRUE(send("/slow", body.left(40)));
    loop.advance(30);
    ASSERT_TRUE(ended_);
    EXPECT_EQ(error_, server_.url("/slow") + " did not finish within 30 seconds: 40 of 100 bytes came.");

    // Each piece gives another 30 seconds; then silence.
    ASSERT_TRUE(start("/slow", paced));
    ASSERT_TRUE(send("/slow", body.left(10)));
    loop.advance(29.5);
    ASSERT_TRUE(send("/slow", body.left(10)));
    loop.advance(29.5);
    EXPECT_FALSE(ended_);
    loop.advance(0.5);
    ASSERT_TRUE(ended_);
    EXPECT_EQ(error_, server_.url("/slow") + " sent nothing for 30 seconds.");

    // Nothing at all, with either limit.
    for (const auto& limits : {whole, paced}) {
        ASSERT_TRUE(start("/silent", limits));
        loop.advance(30);
        ASSERT_TRUE(ended_);
        EXPECT_EQ(error_, server_.url("/silent") + " did not answer within 30 seconds.");
    }
}

} // namespace
