#pragma once
// Runs any kit dialog as a modal QDialog: widgets built from the definition, bound both ways
// to the dialog's control store, OK and Cancel decided by the dialog's own logic.

#include <QFont>
#include <QSize>
#include <QString>

class Dialog;
class QWidget;
class TextCodec;

// Texts are converted with `codec` (the shared Big5 codec when null). Answers IDOK or IDCANCEL.
int RunDialogWithQt(Dialog& dialog, QWidget* parent, const TextCodec* codec = nullptr);

// The font a template names, or a sans font that exists when this system lacks it.
QFont DialogFont(const QString& family, int pointSize);
// Horizontal and vertical dialog base units of a font: the average width of the Latin letters
// and the line height, as the dialog units of the templates were measured.
QSize DialogBaseUnits(const QFont& font);
