// The editor's state: the active tool and the chosen element. The window,
// the tool bar, the grid and the status line read it and follow its signals.
#pragma once

#include <QObject>
#include <QString>
#include <array>

class Tool;

enum class ToolKind { paint, select, line, rectangle, filled_rectangle, ellipse, filled_ellipse };
inline constexpr std::array<ToolKind, 7> tool_kinds{ToolKind::paint,   ToolKind::select,           ToolKind::line,
                                                    ToolKind::rectangle, ToolKind::filled_rectangle, ToolKind::ellipse,
                                                    ToolKind::filled_ellipse};

// The tool's name in the settings file; and back, paint for a name that is none.
QString tool_key(ToolKind kind);
ToolKind tool_of_key(const QString &key);
// The tool's name as the user reads it, translated.
QString tool_name(ToolKind kind);

class EditorState : public QObject {
    Q_OBJECT

public:
    explicit EditorState(QObject *parent = nullptr);

    // The tools, each made once and kept; the state owns them.
    void add_tool(ToolKind kind, Tool *tool);
    Tool *tool() const { return tools[std::size_t(active)]; }
    Tool *tool(ToolKind kind) const { return tools[std::size_t(kind)]; }
    ToolKind tool_kind() const { return active; }
    // A gesture of the tool left ends, changing nothing.
    void set_tool(ToolKind kind);

    // The window's chosen element. The one global the design names holds
    // the active window's: this state writes it when it changes, and again
    // when its window becomes the active one.
    char element() const { return code; }
    void set_element(char code);
    void make_current() const;

signals:
    void toolChanged(ToolKind kind);
    void elementChanged(char code);
    // A tool's sentence for the status line.
    void said(const QString &text);

private:
    std::array<Tool *, tool_kinds.size()> tools{};
    ToolKind active = ToolKind::paint;
    char code = 'w';
};
