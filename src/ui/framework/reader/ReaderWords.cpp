/*
 * Loads the word afresh on each call and keeps no copy here.
 */
#include "ui/framework/reader/ReaderWords.h"

#include "ui/texts/LoadStringById.h"

QString ReaderWords::Word(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}
