#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A key that an object of a JSON text holds more than once. QJsonDocument keeps one of the values
// without a word; a settings file with two "settings" could open with either.
struct DuplicateKey {
    QString key;    // as decoded, escapes resolved
    QString within; // the key of the object that holds it, empty for the outermost object
};

// The first duplicate key in json, which QJsonDocument has already accepted as valid; keys are
// compared after their escapes are decoded, as the parser compares them. Any bytes are read
// safely, in one pass without recursion.
std::optional<DuplicateKey> firstDuplicateKey(const QByteArray& json);
