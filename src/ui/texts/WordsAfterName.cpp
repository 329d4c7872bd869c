/*
 * Joins a name and its words with a string table text, loaded per join so that it follows the UI
 * language.
 */
#include "ui/texts/WordsAfterName.h"

#include "ui/texts/LoadStringById.h"

namespace {

constexpr unsigned kNameJoinerText = 1468;

}  // namespace

QString WordsAfterName(const QString& name, const QString& words) {
    if (name.isEmpty() || words.isEmpty()) return words;
    QString joiner;
    return name + LoadStringById(joiner, kNameJoinerText) + words;
}
