/*
 * Maps font requests onto Qt's font database. It lists the installed families, resolves the family
 * for each Font::Design once per process, and matches names given by users to an installed family,
 * or to a family and style, behind a cache. The generic fontconfig aliases are skipped everywhere,
 * because they stand for whatever family the system substitutes.
 */
#include "ui/FontFamilies.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <mutex>

namespace ui {

namespace {

// Takes a copy, so removing the spaces leaves the caller's string untouched.
QString withoutSpaces(QString text) {
    return text.remove(u' ');
}

// fontconfig's substitutes for the generic names; they stand for other families.
bool isGenericAlias(const QString& family) {
    // The comparison ignores case, so "sans serif" is matched as well.
    static const QStringList aliases = {"Sans Serif", "Serif",   "Monospace", "Sans",
                                        "Mono",       "Cursive", "Fantasy",   "System-ui"};
    return aliases.contains(family, Qt::CaseInsensitive);
}

// QFontInfo reports the family actually matched after substitution, not the family that was
// requested.
std::string resolvedFamily(const QFont& font) {
    return QFontInfo(font).family().toStdString();
}

// Returns the first installed family, in database order, whose name contains "Rounded"; otherwise
// it returns the fallback.
std::string roundedFamily(const std::string& fallback) {
    for (const auto& family : QFontDatabase::families())
        if (!isGenericAlias(family) && family.contains(u"Rounded", Qt::CaseInsensitive))
            return family.toStdString();
    return fallback;
}

} // namespace

std::vector<std::string> availableFontFamilies() {
    std::vector<std::string> families;
    for (const auto& family : QFontDatabase::families())
        if (!isGenericAlias(family) && !QFontDatabase::isPrivateFamily(family))
            families.push_back(family.toStdString());
    return families;
}

namespace {

// Serif asks for "serif" with a serif hint and reports what the system resolves it to.
std::string familyOf(Font::Design design) {
    switch (design) {
    case Font::Design::serif: {
        QFont serif;
        serif.setFamilies({"serif"});
        serif.setStyleHint(QFont::Serif);
        return resolvedFamily(serif);
    }
    case Font::Design::rounded:
        // Falls back through systemFontFamily, whose default slot has its own once_flag, so this
        // nested call does not wait on the rounded slot.
        return roundedFamily(systemFontFamily(Font::Design::defaultDesign));
    case Font::Design::monospaced:
        return resolvedFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    case Font::Design::defaultDesign:
        break;
    }
    return resolvedFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

} // namespace

// Slots are indexed by the numeric value of design, so each design must map below 4; the returned
// reference stays valid for the whole program.
const std::string& systemFontFamily(Font::Design design) {
    // Each on first use: resolving a family loads a font, milliseconds at start-up.
    static std::array<std::once_flag, 4> once;
    static std::array<std::string, 4> families;
    const auto i = std::size_t(design);
    std::call_once(once[i], [&] { families[i] = familyOf(design); });
    return families[i];
}

namespace {

// Two passes: first family names, matched whole or with spaces removed, ignoring case; then family
// plus style. For example, "Source Sans Bold" matches the family "Source Sans" with the style
// "Bold", as does "SourceSans-Bold" through the compact form.
std::optional<FontFace> findFontFace(std::string_view name) {
    const auto wanted = QString::fromUtf8(name.data(), qsizetype(name.size())).trimmed();
    // A name that is empty or holds only spaces never matches.
    if (wanted.isEmpty()) return std::nullopt;
    const auto families = QFontDatabase::families();
    const auto compact = withoutSpaces(wanted);
    for (const auto& family : families)
        if (!isGenericAlias(family) && (family.compare(wanted, Qt::CaseInsensitive) == 0 ||
                                        withoutSpaces(family).compare(compact, Qt::CaseInsensitive) == 0))
            return FontFace{family.toStdString(), {}};
    for (const auto& family : families) {
        if (isGenericAlias(family)) continue;
        for (const auto& style : QFontDatabase::styles(family)) {
            if ((family + u' ' + style).compare(wanted, Qt::CaseInsensitive) == 0 ||
                (withoutSpaces(family) + u'-' + withoutSpaces(style)).compare(compact, Qt::CaseInsensitive) ==
                    0)
                return FontFace{family.toStdString(), style.toStdString()};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<FontFace> installedFontFace(std::string_view name) {
    // Views resolve their fonts on every layout; the database's families do not change under us.
    static std::mutex mutex;
    // Keyed by the name as given, before trimming, so " X" and "X" are cached separately; misses
    // are cached too, as nullopt. std::less<> lets a string_view be looked up without building a
    // string.
    static std::map<std::string, std::optional<FontFace>, std::less<>> cache;
    // The lock is held through the database search, so concurrent first lookups run one after
    // another.
    std::lock_guard lock(mutex);
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    auto face = findFontFace(name);
    cache.emplace(std::string(name), face);
    return face;
}

} // namespace ui
