/*
 * Runs a toolkit-neutral Dialog as a modal Qt window. Widgets are built once from the dialog's
 * definition; after that its control store holds the truth and the widgets mirror it. A user
 * action is written into the store first, then the dialog is notified, and afterDialogCall copies
 * the store back to the widgets, moves the focus if asked and closes the window once the dialog
 * has ended. Two flags, m_pulling and m_settingFocus, keep that copying from being taken for user
 * input.
 */
#include "qt/qt_dialog_renderer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTextCursor>

#include <algorithm>
#include <vector>

#include "platform/dialog.h"
#include "platform/host.h"
#include "qt/qt_text_codec.h"

// Picks the first installed family among the requested one and two substitutes, ignoring case.
// With none of them installed the system's general font is used, and a point size of zero or less
// becomes 8.
QFont DialogFont(const QString& family, int pointSize) {
    const QStringList available = QFontDatabase::families();
    QString chosen;
    for (const QString& candidate : {family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
        if (!candidate.isEmpty() && available.contains(candidate, Qt::CaseInsensitive)) {
            chosen = candidate;
            break;
        }
    QFont font = chosen.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(chosen);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}

// The width is the average advance of the 52 letters, rounded to the nearest pixel by halving
// late: 338 pixels give 338 / 26 = 13, then (13 + 1) / 2 = 7. Neither side is ever below 1, so
// scaled sizes do not collapse to zero.
QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int width = (letters / 26 + 1) / 2;
    return QSize(width > 0 ? width : 1, fm.height() > 0 ? fm.height() : 1);
}

namespace {

// Dialog units to pixels, rounded as the templates were laid out.
int MulDiv(int value, int numerator, int denominator) {
    // The product is taken in 64 bits so it cannot overflow. Half the denominator is added away
    // from zero, so halves round outwards: 7 * 6 / 4 = 10.5 gives (42 + 2) / 4 = 11, and -7 gives
    // -11. The denominator must be positive.
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>(product >= 0 ? (product + denominator / 2) / denominator
                                         : (product - denominator / 2) / denominator);
}

// Upper-cases ASCII letters only; other scripts have no case the card knows.
QString AsciiUpperQ(const QString& text) {
    // Each letter is replaced one for one, so the length stays the same and cursor positions
    // remain valid in the result.
    QString out = text;
    for (QChar& ch : out)
        if (ch.unicode() >= 'a' && ch.unicode() <= 'z') ch = QChar(ch.unicode() - 'a' + 'A');
    return out;
}

// CR LF line ends in the program's texts, plain LF in the widget.
QString ToWidgetLines(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

QString FromWidgetLines(const QString& text) {
    // Expects text straight from a widget, with bare LF ends. Text that already has CR LF would
    // come out with a doubled CR.
    QString out = text;
    out.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return out;
}

// The window for one Dialog. It decides nothing about closing or values itself: it reports events
// to the dialog and then shows whatever the store says. The dialog and the codec are held by
// reference and must outlive it.
class KitDialog : public QDialog {
public:
    KitDialog(Dialog& dialog, QWidget* parent, const TextCodec& codec)
        : QDialog(parent), m_dialog(dialog), m_codec(codec) {
        build();
        // Watches focus for the whole application, since the widget that gets it may be an inner
        // part of a control and not the control itself.
        m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                    [this](QWidget*, QWidget* now) { focusMovedTo(now); });
    }
    // Disconnects by hand because the base class destructors may still move the focus, when
    // m_bound and the other members are already gone.
    ~KitDialog() override { disconnect(m_focusConnection); }

    // Store into widgets, the pending focus request, and the end of the dialog once decided.
    void afterDialogCall() {
        // The order matters: pull shows and enables widgets first, since a hidden or disabled one
        // cannot take the focus, and sets the text that applyFocus then selects. Closing comes
        // last, and only for a visible window, so the call made before exec does not try to finish
        // it.
        pull();
        applyFocus();
        if (m_dialog.isEnded() && isVisible()) done(m_dialog.modalResult());
    }

    void reject() override {  // Escape and the close box are Cancel
        // The base reject is not called, so the window stays open if the dialog does not end
        // itself on the notification, for instance because its handler declines to cancel.
        m_dialog.notify(IDCANCEL, ControlNotification::Clicked);
        afterDialogCall();
    }
    void accept() override {
        // As with reject, the dialog decides: the window closes only if the dialog has ended after
        // IDOK.
        m_dialog.notify(IDOK, ControlNotification::Clicked);
        afterDialogCall();
    }

private:
    // Ties one control of the definition to its widget. Entry k belongs to control k of the
    // definition and to state k of the store.
    struct Bound {
        int id = kStaticId;
        QWidget* widget = nullptr;
        QString lastText;  // an edit's text before the user's latest change
    };

    QString toQ(const std::string& bytes) const { return ToQString(m_codec, bytes); }
    std::string fromQ(const QString& text) const { return FromQString(m_codec, text); }
    std::size_t byteLength(const QString& text) const { return fromQ(text).size(); }
    // A multiline edit's line ends count as the two bytes they are in the program's text.
    std::size_t storedLength(const ControlState& s, const QString& text) const {
        // The limit is in encoded bytes, not characters: "ab", a line end and "c" count as 5 in a
        // multiline edit, and a Chinese character counts as 2 under Big5.
        return byteLength((s.style & ControlStyle::Multiline) ? FromWidgetLines(text) : text);
    }

    void build() {
        const DialogDef& def = m_dialog.definition();
        // The font has to be set before the base units are measured, as every position and size
        // below is scaled from it; the child widgets inherit it too.
        setFont(DialogFont(QString::fromLatin1(def.fontName.c_str()), def.fontPointSize));
        const QSize base = DialogBaseUnits(font());
        // Four horizontal units make one base width and eight vertical units one base height. With
        // a 6 by 13 base, a control of 50 by 14 units becomes 75 by 23 pixels.
        auto px = [&](int x) { return MulDiv(x, base.width(), 4); };
        auto py = [&](int y) { return MulDiv(y, base.height(), 8); };
        setFixedSize(px(def.cx), py(def.cy));
        setWindowTitle(toQ(def.caption));

        // Sized up front so that entry k exists for each control. The edit handlers keep the index
        // k, not a pointer into the vector.
        m_bound.resize(def.controls.size());
        for (std::size_t k = 0; k < def.controls.size(); ++k) {
            const ControlDef& c = def.controls[k];
            QWidget* w = makeWidget(c, k);
            w->setObjectName(QStringLiteral("ctl_%1").arg(c.id));
            int height = py(c.cy);
            if (c.kind == ControlKind::ComboBox) height = w->sizeHint().height();  // cy is the dropped list
            w->setGeometry(px(c.x), py(c.y), px(c.cx), height);
            if (!c.prompt.empty()) {
                w->setToolTip(toQ(c.prompt));
                w->setStatusTip(toQ(c.prompt));
            }
            if (c.kind == ControlKind::GroupBox) w->lower();  // a frame behind its neighbours
            m_bound[k].id = c.id;
            m_bound[k].widget = w;
        }
    }

    QWidget* makeWidget(const ControlDef& c, std::size_t k) {
        using namespace ControlStyle;
        const int id = c.id;
        switch (c.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(this);
            Qt::Alignment align = Qt::AlignTop;
            align |= (c.style & AlignRight) ? Qt::AlignRight : (c.style & AlignCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
            label->setAlignment(align);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case ControlKind::Edit: {
            if (c.style & Multiline) {
                auto* edit = new QPlainTextEdit(this);
                edit->setReadOnly(c.style & ReadOnly);
                // Unlike textEdited on a line edit, textChanged also fires when the program sets
                // the text, hence the m_pulling test.
                connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, k] {
                    if (!m_pulling) userEditedMultiline(k, edit);
                });
                return edit;
            }
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(c.style & ReadOnly);
            if (c.style & Password) edit->setEchoMode(QLineEdit::Password);
            connect(edit, &QLineEdit::textEdited, this, [this, edit, k](const QString&) { userEdited(k, edit); });
            return edit;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(this);
            // The activated signal comes from user choices only, so no m_pulling test is needed
            // when pullOne changes the index.
            connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, id](int index) {
                m_dialog.controls().setSelection(id, index);
                m_dialog.notify(id, ControlNotification::SelChange);
                afterDialogCall();
            });
            return combo;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(this);
            connect(list, &QListWidget::currentRowChanged, this, [this, id](int row) {
                // Refilling the list or setting its row in pullOne fires this signal as well;
                // without the test the store would be overwritten halfway through a pull and the
                // dialog notified of a change nobody made.
                if (m_pulling) return;
                m_dialog.controls().setSelection(id, row);
                m_dialog.notify(id, ControlNotification::SelChange);
                afterDialogCall();
            });
            connect(list, &QListWidget::itemDoubleClicked, this, [this, id](QListWidgetItem*) {
                m_dialog.notify(id, ControlNotification::DoubleClick);
                afterDialogCall();
            });
            return list;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(this);
            button->setDefault(c.style & DefaultButton);
            connect(button, &QPushButton::clicked, this, [this, id] {
                m_dialog.notify(id, ControlNotification::Clicked);
                afterDialogCall();
            });
            return button;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(this);
        case ControlKind::Radio: {
            auto* radio = new QRadioButton(this);
            radio->setAutoExclusive(false);  // groups follow the template, not the widget tree
            connect(radio, &QRadioButton::clicked, this, [this, id] {
                // With Qt's own exclusion off, the store works out which buttons of the group are
                // checked, and the pull in afterDialogCall shows the result on all of them.
                m_dialog.controls().checkRadio(id);
                m_dialog.notify(id, ControlNotification::Clicked);
                afterDialogCall();
            });
            return radio;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(this);
            connect(box, &QCheckBox::clicked, this, [this, id](bool checked) {
                m_dialog.controls().setCheck(id, checked ? 1 : 0);
                m_dialog.notify(id, ControlNotification::Clicked);
                afterDialogCall();
            });
            return box;
        }
        }
        // A kind not handled above still gets a plain widget, so no entry of m_bound holds a null
        // pointer.
        return new QWidget(this);
    }

    // What the user typed, corrected as the edit's styles want: upper case, digits only, and
    // no more bytes than the limit (the part just inserted is cut back; if even that cannot
    // make it fit, the change is refused).
    QString corrected(const ControlState& s, const QString& before, const QString& typed, int& cursor) {
        // The steps build on each other: the byte limit is measured on the text after upper-casing
        // and digit filtering. The cursor is passed by reference and moves along with the
        // characters removed before it.
        QString text = typed;
        if (s.style & ControlStyle::UpperCase) text = AsciiUpperQ(text);
        if (s.style & ControlStyle::Number) {
            QString digits;
            // Only characters dropped ahead of the cursor shift it: "1a2" with the cursor after
            // the "a" becomes "12" with the cursor at 1.
            int newCursor = cursor;
            for (int i = 0; i < text.size(); ++i) {
                if (text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') digits.append(text.at(i));
                else if (i < cursor) --newCursor;
            }
            text = digits;
            cursor = newCursor;
        }
        // A limit of 0 means no limit. Example with limit 5 and one byte per character: "abcd"
        // becomes "abXYZcd" by a paste, cursor 5. The head is "abXYZ", the tail "cd" and keep is
        // 2; cutting Z and Y leaves "abXcd" with the cursor at 3.
        if (s.limit != 0 && storedLength(s, text) > s.limit) {
            cursor = std::min<int>(cursor, static_cast<int>(text.size()));
            QString head = text.left(cursor);
            const QString tail = text.mid(cursor);
            int keep = 0;  // the untouched start of the old text
            while (keep < head.size() && keep < before.size() && head.at(keep) == before.at(keep)) ++keep;
            while (head.size() > keep && storedLength(s, head + tail) > s.limit) {
                // A character outside the basic plane takes two QChars; both go together, so no
                // half of a pair is left behind.
                const bool pair = head.size() >= 2 && head.at(head.size() - 1).isLowSurrogate() &&
                                  head.at(head.size() - 2).isHighSurrogate();
                head.chop(pair ? 2 : 1);
            }
            if (storedLength(s, head + tail) > s.limit) {
                cursor = keep;
                return before;
            }
            text = head + tail;
            cursor = static_cast<int>(head.size());
            QApplication::beep();
        }
        return text;
    }

    void userEdited(std::size_t k, QLineEdit* edit) {
        // The state pointer is null while the store has no entry k; the change is then left in the
        // widget and not reported.
        const ControlState* s = stateAt(k);
        if (!s) return;
        int cursor = edit->cursorPosition();
        const QString text = corrected(*s, m_bound[k].lastText, edit->text(), cursor);
        if (text != edit->text()) {
            // setText does not emit textEdited, so this does not call the handler again, but it
            // moves the cursor to the end, which is why the corrected position is set afterwards.
            edit->setText(text);
            edit->setCursorPosition(cursor);
        }
        m_bound[k].lastText = text;
        // The store is updated before the notification, so a handler that reads the control sees
        // the new text. Anything the handler changes reaches the widgets through afterDialogCall.
        m_dialog.controls().setText(s->id, fromQ(text));
        m_dialog.notify(s->id, ControlNotification::EditChange);
        afterDialogCall();
    }

    void userEditedMultiline(std::size_t k, QPlainTextEdit* edit) {
        const ControlState* s = stateAt(k);
        if (!s) return;
        const QString now = edit->toPlainText();
        int cursor = edit->textCursor().position();
        const QString text = corrected(*s, m_bound[k].lastText, now, cursor);
        if (text != now) {
            // setPlainText fires textChanged at once and puts the cursor back at the start. The
            // flag stops the handler from running inside itself, and the cursor is then restored,
            // kept within the text.
            m_pulling = true;
            edit->setPlainText(text);
            QTextCursor c = edit->textCursor();
            c.setPosition(std::min<int>(cursor, static_cast<int>(text.size())));
            edit->setTextCursor(c);
            m_pulling = false;
        }
        m_bound[k].lastText = text;
        m_dialog.controls().setText(s->id, fromQ(FromWidgetLines(text)));
        m_dialog.notify(s->id, ControlNotification::EditChange);
        afterDialogCall();
    }

    const ControlState* stateAt(std::size_t k) const {
        const auto& all = m_dialog.controls().all();
        return k < all.size() ? &all[k] : nullptr;
    }

    void pull() {
        const auto& all = m_dialog.controls().all();
        if (all.size() != m_bound.size()) return;  // the session has not begun
        // Stays set for the whole copy, so signals from widgets changed here are not handled as
        // user input.
        m_pulling = true;
        const QString caption = toQ(m_dialog.controls().caption());
        if (windowTitle() != caption) setWindowTitle(caption);
        for (std::size_t k = 0; k < all.size(); ++k) pullOne(all[k], m_bound[k]);
        m_pulling = false;
    }

    // Properties are written only where they differ, because setting an unchanged text or list
    // again would still lose the cursor, the selection or the scroll position while the user is
    // working.
    void pullOne(const ControlState& s, Bound& b) {
        QWidget* w = b.widget;
        w->setVisible(s.visible);
        w->setEnabled(s.enabled);
        const QString text = toQ(s.text);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text() != text) label->setText(text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            QString shown = text;
            // Upper case is applied to the shown text only; the store keeps its own spelling until
            // the user edits the field.
            if (s.style & ControlStyle::UpperCase) shown = AsciiUpperQ(shown);
            if (edit->text() != shown) edit->setText(shown);
            b.lastText = shown;
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
            const QString shown = ToWidgetLines(text);
            if (multi->toPlainText() != shown) multi->setPlainText(shown);
            b.lastText = shown;
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QStringList items = qItems(s);
            QStringList current;
            for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
            if (current != items) {
                combo->clear();
                combo->addItems(items);
            }
            // Filling an empty combo box makes Qt select its first item, so the index is compared
            // after the refill; a stored selection of -1 clears it again.
            if (combo->currentIndex() != s.selection) combo->setCurrentIndex(s.selection);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            const QStringList items = qItems(s);
            QStringList current;
            for (int i = 0; i < list->count(); ++i) current << list->item(i)->text();
            if (current != items) {
                list->clear();
                list->addItems(items);
            }
            if (list->currentRow() != s.selection) list->setCurrentRow(s.selection);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title() != text) group->setTitle(text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text() != text) button->setText(text);
            if (button->isCheckable()) {
                if (auto* box = qobject_cast<QCheckBox*>(button)) {
                    // A check value of 2 is the third, greyed state; 0 is unchecked and any other
                    // value is checked.
                    const Qt::CheckState want = s.check == 2 ? Qt::PartiallyChecked
                                                : s.check     ? Qt::Checked
                                                              : Qt::Unchecked;
                    if (want == Qt::PartiallyChecked) box->setTristate(true);
                    if (box->checkState() != want) box->setCheckState(want);
                } else if (button->isChecked() != (s.check != 0)) {
                    button->setChecked(s.check != 0);
                }
            }
        }
    }

    QStringList qItems(const ControlState& s) const {
        QStringList items;
        for (const std::string& item : s.items) items << toQ(item);
        return items;
    }

    QWidget* widgetOf(int id) const {
        // The first control with the id wins when several share one.
        for (const Bound& b : m_bound)
            if (b.id == id) return b.widget;
        return nullptr;
    }

    void applyFocus() {
        const ControlStore& store = m_dialog.controls();
        // The serial tells a new request from one already carried out. Without it each call would
        // put the focus back and select the whole text while the user is typing.
        if (store.focusSerial() == m_appliedFocusSerial) return;
        m_appliedFocusSerial = store.focusSerial();
        QWidget* w = widgetOf(store.focus());
        if (!w) return;
        // setFocus triggers focusMovedTo straight away; the flag keeps the program's own move from
        // being written back to the store.
        m_settingFocus = true;
        w->setFocus(Qt::OtherFocusReason);
        m_settingFocus = false;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) multi->selectAll();
    }

    void focusMovedTo(QWidget* now) {
        // A null widget means the focus left the application; the store then keeps the last
        // focused control.
        if (m_settingFocus || !now) return;
        for (const Bound& b : m_bound)
            if (b.widget == now || b.widget->isAncestorOf(now)) {
                // Controls with the static id cannot be told apart by id, so focus on one is not
                // recorded.
                if (b.id == kStaticId) return;
                m_dialog.controls().setFocus(b.id);
                // Marks the user's own move as already applied; otherwise the next applyFocus
                // would take it for a request and select the edit's text.
                m_appliedFocusSerial = m_dialog.controls().focusSerial();
                return;
            }
    }

    Dialog& m_dialog;
    const TextCodec& m_codec;
    std::vector<Bound> m_bound;
    // True while the code itself changes widgets.
    bool m_pulling = false;
    bool m_settingFocus = false;
    // The serial of the last focus request carried out or recorded from the user.
    unsigned m_appliedFocusSerial = 0;
    QMetaObject::Connection m_focusConnection;
};

}  // namespace

// Blocks until the dialog is over and returns its result. A null codec selects the shared Big5
// one; a given codec only has to last for the call.
int RunDialogWithQt(Dialog& dialog, QWidget* parent, const TextCodec* codec) {
    KitDialog window(dialog, parent, codec ? *codec : Big5Codec::shared());
    dialog.beginModal();
    // The dialog may already end while it starts up; its result is then returned and the window is
    // never shown.
    if (dialog.isEnded()) return dialog.modalResult();
    // Fills the widgets and sets the first focus before the window appears.
    window.afterDialogCall();
    window.exec();
    // The result comes from the dialog, not from exec. If the event loop stops while the dialog is
    // still running, that counts as Cancel.
    return dialog.isEnded() ? dialog.modalResult() : IDCANCEL;
}
