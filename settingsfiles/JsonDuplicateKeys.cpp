#include "JsonDuplicateKeys.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// The string whose opening quote is at json[at], its escapes decoded; at is left past its
// closing quote.
QString readString(const QByteArray& json, qsizetype& at)
{
    const qsizetype size = json.size();
    QString text;
    qsizetype run = ++at; // a run of bytes taken as they are
    const auto takeRun = [&] {
        text += QString::fromUtf8(json.constData() + run, std::min(at, size) - run);
    };
    while (at < size && json[at] != '"') {
        if (json[at] != '\\') {
            ++at;
            continue;
        }
        takeRun();
        const char escape = at + 1 < size ? json[at + 1] : '\\';
        at += 2;
        switch (escape) {
        case 'b':
            text += u'\b';
            break;
        case 'f':
            text += u'\f';
            break;
        case 'n':
            text += u'\n';
            break;
        case 'r':
            text += u'\r';
            break;
        case 't':
            text += u'\t';
            break;
        case 'u':
            // One UTF-16 unit; a pair written as two escapes makes the same string as the
            // character written out.
            text += QChar(json.mid(at, 4).toUShort(nullptr, 16));
            at += 4;
            break;
        default:
            text += QLatin1Char(escape); // " \ /
        }
        run = std::min(at, size);
    }
    takeRun();
    ++at;
    return text;
}

struct Scope {
    bool object;
    QString name; // the key it is the value of, or its array's
    QSet<QString> keys;
    bool keyNext; // in an object, whether the next string is a key
};

} // namespace

std::optional<DuplicateKey> firstDuplicateKey(const QByteArray& json)
{
    std::vector<Scope> scopes;
    QString lastKey;
    // A new scope is named by the key it is the value of, or within an array by the array's.
    const auto opened = [&](bool object) {
        const QString name = scopes.empty()         ? QString()
                             : scopes.back().object ? lastKey
                                                    : scopes.back().name;
        scopes.push_back({object, name, {}, object});
    };
    for (qsizetype at = 0; at < json.size();) {
        switch (json[at]) {
        case '"': {
            const QString text = readString(json, at);
            if (!scopes.empty() && scopes.back().object && scopes.back().keyNext) {
                Scope& scope = scopes.back();
                if (scope.keys.contains(text))
                    return DuplicateKey{text, scope.name};
                scope.keys.insert(text);
                scope.keyNext = false;
                lastKey = text;
            }
            continue;
        }
        case '{':
            opened(true);
            break;
        case '[':
            opened(false);
            break;
        case '}':
        case ']':
            if (!scopes.empty())
                scopes.pop_back();
            break;
        case ',':
            if (!scopes.empty() && scopes.back().object)
                scopes.back().keyNext = true;
            break;
        default:
            break;
        }
        ++at;
    }
    return std::nullopt;
}
