// The editor's state: the active tool, by its id, and the chosen element.
// The window, the tool bar, the tools and the status line read it and follow
// its signals. Links no widget.
#pragma once

#include <QObject>
#include <QString>

class EditorState : public QObject {
    Q_OBJECT

public:
    explicit EditorState(QObject *parent = nullptr);

    // The active tool's id, as its own description gives it ("paint", "line", ...).
    const QString &tool() const { return active; }
    void set_tool(const QString &id);
    char element() const { return code; }
    void set_element(char code);

signals:
    void toolChanged(const QString &id);
    void elementChanged(char code);

private:
    QString active = QStringLiteral("paint");
    char code = 'w';
};
