#include "ViewKit/ListAction.h"

#include "desktop/Pasteboard.h"
#include "ui/Button.h"
#include "ui/Link.h"

#include <QString>

#include <cstdio>
#include <string_view>

namespace ViewKit {

namespace {

// What a URL holds as it is: the unreserved characters and the delimiters of its parts (so a
// query's "?", "&" and "=" keep their meaning). Spaces, controls, quotes, brackets and bytes
// beyond ASCII are not among them.
bool keepsAsIs(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    for (const char kept : std::string_view("-._~:/?#@!$&'()*+,;="))
        if (c == static_cast<unsigned char>(kept)) return true;
    return false;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// `text` with everything a URL cannot hold as it is percent-encoded; an escape already there
// ("%20") stays, a lone "%" is encoded.
std::string percentEncoded(const std::string& text) {
    std::string encoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool escape =
            c == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
        if (keepsAsIs(c) || escape) {
            encoded += char(c);
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        encoded += escaped;
    }
    return encoded;
}

std::optional<foundation::URL> webAddress(const std::string& text) {
    auto url = foundation::URL::fromString(text);
    if (!url) return std::nullopt;
    const auto scheme = url->scheme();
    if ((scheme != "http" && scheme != "https") || !url->host()) return std::nullopt;
    return url;
}

} // namespace

ui::Image ListAction::image() const {
    switch (kind_) {
    case Kind::call:
        return ui::Image::systemName("phone");
    case Kind::copy:
        return ui::Image::systemName("doc.on.doc");
    case Kind::email:
        return ui::Image::systemName("envelope");
    case Kind::open:
        break;
    }
    return ui::Image::systemName("safari");
}

std::optional<foundation::URL> ListAction::destination() const {
    switch (kind_) {
    case Kind::call:
        return foundation::URL::fromString("tel:" + percentEncoded(payload_));
    case Kind::email:
        return foundation::URL::fromString("mailto:" + percentEncoded(payload_));
    case Kind::open:
        return webAddress(payload_);
    case Kind::copy:
        break;
    }
    return std::nullopt;
}

ui::View ListAction::button(const std::function<ui::View()>& label) const {
    if (kind_ == Kind::copy)
        return ui::Button([text = payload_] { desktop::copyString(desktop::Pasteboard::general(), text); }, label());
    const auto url = destination();
    if (!url) return ui::View();
    return ui::Link(*url, label());
}

ui::View ListAction::button() const {
    return button([this] { return ui::View(image()); });
}

} // namespace ViewKit
