// The range commands on a document and its selection: what Enter, Delete,
// the clipboard keys, the transforms and Replace do to the range (or the
// current cell, or with none the whole level), with no window. Each is one
// undo step, or none when no cell changes; what the document refuses it
// throws, changing nothing.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class EditorState;
class LevelDocument;
class Selection;
enum class Transform;

class RangeEdits {
public:
    // With a state, the fill and the region fill follow its symmetry, and a
    // copy becomes its stamp.
    RangeEdits(LevelDocument *document, Selection *selection, EditorState *state = nullptr)
        : document(document), selection(selection), state(state) {}

    // The range filled with code, as one step named step_text.
    void fill(char code, const QString &step_text) const;
    // The current cell's region takes code, as a Ctrl+click does.
    void flood(char code) const;
    // The range as text, a line a row.
    QString copy() const;
    // From the current cell on; the cells that landed become the range.
    // Throws LevelFileError for a character that is no element.
    enum class Pasted { nothing, whole, cut_at_edge };
    Pasted paste(const QString &text) const;
    // No range, or the whole level: the level turns, and may change its
    // shape. A range turns in place; only a square one can be transposed or
    // turned, and another is left as it is: refused is then its size.
    struct Turned {
        bool done;
        QSize refused;
    };
    Turned transform(Transform how) const;
    // Every from in the range, or in the whole level with none, becomes to; how many did.
    int replace(char from, char to) const;
    void select_all() const;

private:
    LevelDocument *document;
    Selection *selection;
    EditorState *state;
};
