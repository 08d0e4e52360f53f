// What the window tests share: the two windows made as at start-up, pointing
// at cells, and acting on a modal dialog from inside its exec().
#pragma once

#include "windows/Unit1.h"
#include "commands/command_registry.h"
#include "commands/dialogs.h"
#include "commands/game_commands.h"
#include "commands/file_commands.h"
#include "document/editor_state.h"
#include "document/selection.h"
#include "tools/tool_set.h"
#include "windows/windows.h"
#include <QAction>
#include "document/level_document.h"
#include "view/level_grid.h"
#include "windows/new_level.h"
#include "document/settings.h"
#include "view/status_line.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

// How long a test waits for a window or a file that should come: long, so a
// loaded machine never fails a test, yet a window that never comes still fails.
inline constexpr int patience_ms = 120000;

// The data folder of the windows the tests make: their recovery copies go
// there, never into the home of whoever runs the suite.
inline const QTemporaryDir &data_home() {
    static const QTemporaryDir folder;
    return folder;
}

// The same for its settings: each window starts from the designed defaults.
inline const QTemporaryDir &config_home() {
    static const QTemporaryDir folder;
    return folder;
}

// Makes the windows the way the program's start-up does, and drops them after.
struct Editor {
    // fresh: from the designed defaults; else with the settings the last window left.
    explicit Editor(bool fresh = true) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_home().path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_home().path()));
        if (fresh) QFile::remove(settings_file());
        FormMain = first = new TFormMain; // the new-level dialog comes when first needed
        FormMain->show();
        FormMain->activateWindow();
        shown = QTest::qWaitForWindowExposed(FormMain, patience_ms);
    }
    ~Editor() {
        // Every window a test opened, the first one last.
        for (TFormMain *other : editor_windows())
            if (other != first) delete other;
        FormMain = first;
        if (!FormMain) return;
        FormMain->document()->undo_stack()->setClean(); // closing it must not ask
        crash();
    }
    // Ends the window as a crash would: no close handler, no question, and
    // whatever it left on disk stays.
    void crash() {
        delete FormMain;
        FormMain = nullptr;
        first = nullptr;
        w_h_new_level = nullptr;
    }
    Editor(const Editor &) = delete;
    Editor &operator=(const Editor &) = delete;
    bool shown = false;
    QPointer<TFormMain> first; // the window made here; FormMain follows the active one
};

inline LevelGrid *grid() { return FormMain->StringGrid; }

inline QPoint cell_centre(int col, int row) { return grid()->cell_rect(col, row).center(); }

inline void click_cell(int col, int row, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid()->viewport(), button, mods, cell_centre(col, row));
}

// The grid's cells, row after row, each row ended by '|', for a whole-level comparison.
inline QByteArray grid_text() {
    QByteArray text;
    for (int r = 0; r < grid()->row_count(); ++r) {
        for (int c = 0; c < grid()->col_count(); ++c) text += grid()->cell(c, r);
        text += '|';
    }
    return text;
}

// Types a name into a file dialog as a user does, once the dialog has the
// keyboard, and confirms with Enter; keys go through the window, so a
// completion list that is open takes them as it would from a keyboard.
inline void type_name_and_accept(QFileDialog *d, const QString &typed) {
    auto *edit = d->findChild<QLineEdit *>("fileNameEdit");
    QVERIFY2(QTest::qWaitForWindowActive(d, patience_ms), "the file dialog never became active");
    edit->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), patience_ms);
    QTest::keyClick(d->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : typed) QTest::keyClick(d->windowHandle(), ch.toLatin1());
    QCOMPARE(edit->text(), typed);
    QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    if (QApplication::activePopupWidget()) QTest::keyClick(d->windowHandle(), Qt::Key_Return);
}

// The caption as the window system shows it, with the modified mark resolved.
inline QString shown_title() { return FormMain->windowHandle()->title(); }

// Every modal widget that came up while no WhenModal was waiting for its kind:
// each is recorded and closed, so an unexpected box never hangs the suite.
inline QStringList &unexpected_modals() {
    static QStringList list;
    return list;
}

// Waits, from inside the event loop, for a modal widget of type T to be shown
// and runs action on it; whatever action leaves open is closed after it.
class ModalWatch {
public:
    ModalWatch() {
        watches().push_back(this);
        if (!armed()) arm();
    }
    virtual ~ModalWatch() { std::erase(watches(), this); }
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;
    bool ran() const { return done; }

protected:
    virtual bool wants(QWidget *modal) const = 0;
    virtual void act(QWidget *modal) = 0;

private:
    static std::vector<ModalWatch *> &watches() {
        static std::vector<ModalWatch *> list;
        return list;
    }
    // One look at a time, each asking for the next before it acts: an action
    // that opens a modal of its own (a question inside a dialog) is met by the
    // looks that come during it, as a repeating timer's would not be.
    static bool &armed() {
        static bool pending = false;
        return pending;
    }
    static QObject &anchor() {
        static QObject context;
        return context;
    }
    static void arm() {
        armed() = true;
        QTimer::singleShot(5, &anchor(), [] {
            armed() = false;
            if (watches().empty()) return;
            arm();
            poll();
        });
    }
    static void poll() {
        // A popup menu is met as a dialog is: waited for, or closed and reported.
        QWidget *modal = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!modal) modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        for (ModalWatch *watch : watches())
            if (watch->busy == modal) return; // its action is still running
        for (ModalWatch *watch : watches()) {
            if (watch->done || !watch->wants(modal)) continue;
            watch->done = true;
            watch->busy = modal;
            watch->act(modal); // may open further modals, handled by other watches
            if (modal->isVisible()) close(modal);
            watch->busy = nullptr; // a dialog shown again is a new showing
            return;
        }
        unexpected_modals() << QStringLiteral("%1 \"%2\"").arg(modal->metaObject()->className(), modal->windowTitle());
        close(modal);
    }
    static void close(QWidget *modal) {
        if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
        else modal->close();
    }

    bool done = false;
    QWidget *busy = nullptr;
};

// Acts on the first modal of type T that shows, or the first that filter picks.
template <class T> class WhenModal : public ModalWatch {
public:
    explicit WhenModal(std::function<void(T *)> act, std::function<bool(T *)> filter = {})
        : action(std::move(act)), filter(std::move(filter)) {}

private:
    bool wants(QWidget *modal) const override {
        T *t = qobject_cast<T *>(modal);
        return t && (!filter || filter(t));
    }
    void act(QWidget *modal) override { action(qobject_cast<T *>(modal)); }
    std::function<void(T *)> action;
    std::function<bool(T *)> filter;
};

// The question asked before a file is replaced: a warning with Replace and Cancel.
inline bool is_replace_question(QMessageBox *box) {
    return box->icon() == QMessageBox::Warning && box->button(QMessageBox::Cancel);
}

inline QAbstractButton *replace_button(QMessageBox *box) {
    for (QAbstractButton *b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::AcceptRole) return b;
    return nullptr;
}

// Answers the question asked before a changed level is replaced or closed
// (Save, Discard, Cancel) with one of its buttons, when it comes; it must be
// made before any watch that takes every message box.
class WhenAskedToSave : public ModalWatch {
public:
    explicit WhenAskedToSave(QMessageBox::StandardButton answer = QMessageBox::Discard) : answer(answer) {}
    bool asked() const { return ran(); }
    QString question; // as asked

private:
    bool wants(QWidget *modal) const override {
        auto *box = qobject_cast<QMessageBox *>(modal);
        return box && box->button(QMessageBox::Discard) && box->button(QMessageBox::Save);
    }
    void act(QWidget *modal) override {
        question = qobject_cast<QMessageBox *>(modal)->text();
        QTest::mouseClick(qobject_cast<QMessageBox *>(modal)->button(answer), Qt::LeftButton);
    }
    QMessageBox::StandardButton answer;
};

// The base of every window test: the windows made afresh for each test function,
// and after it, no box that the test did not wait for.
class EditorTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        editor = std::make_unique<Editor>();
        QVERIFY2(editor->shown, "the editor window never showed");
        QVERIFY2(QTest::qWaitForWindowActive(FormMain, patience_ms), "the editor window never became active");
    }
    void cleanup() {
        editor.reset();
        const QStringList seen = std::exchange(unexpected_modals(), {});
        QVERIFY2(seen.isEmpty(), qPrintable("unexpected modal windows: " + seen.join(", ")));
    }

protected:
    std::unique_ptr<Editor> editor;
};
