/*
 * Builds a fixed-size font dialog in code: a name list, a style list, a size list limited to
 * Font_Size_Min..Font_Size_Max, an optional colour button and a sample label. Each list change and
 * each colour pick calls Show_Sample, which rebuilds the font through Chosen. The sample therefore
 * shows exactly what Chosen will return. The caller runs the dialog and reads Chosen once it is
 * accepted.
 */
#include "app/font_chooser.h"
#include "forms/design_controls.h"

#include "forms/main_form_design.h"
#include "platform/widgets/message_boxes.h"

#include <QFontDatabase>

namespace {

// The order of these values equals the item order in Style_Box; the constructor and Chosen both
// rely on it.
enum Style { Regular, Italic, Bold, Bold_Italic };



// Fonts that can write the program's Russian texts; the preset's name stays
// on offer even where no such font is installed under it.
QStringList font_names(const QString& preset)
{
    // Limited to Cyrillic-capable families, falling back to all families when none report
    // Cyrillic.
    QStringList names = QFontDatabase::families(QFontDatabase::Cyrillic);
    if (names.isEmpty())
        names = QFontDatabase::families();
    // Prepending the preset lets setCurrentText in the constructor select it even when no
    // installed font has that name.
    if (!names.contains(preset))
        names.prepend(preset);
    return names;
}

} // namespace

TFont_Chooser::TFont_Chooser(QWidget* owner, const Font_Description& preset, bool with_color, bool english)
    : QDialog(owner), color_(preset.color)
{
    setup_fixed_dialog(this, english ? "Font" : "Шрифт", {400, 170}, font());

    design_label(this, english ? "Font:" : "Шрифт:", 8, 8);
    Name_Box = new QComboBox(this);
    Name_Box->setGeometry(8, 26, 201, 23);
    Name_Box->addItems(font_names(preset.name));
    Name_Box->setCurrentText(preset.name);

    design_label(this, english ? "Font style:" : "Начертание:", 216, 8);
    Style_Box = new QComboBox(this);
    Style_Box->setGeometry(216, 26, 113, 23);
    Style_Box->addItems(english ? QStringList{"Regular", "Italic", "Bold", "Bold Italic"}
                                : QStringList{"Обычный", "Курсив", "Полужирный", "Полужирный курсив"});
    // Maps the two flags to a style index, e.g. bold true and italic false give Bold (2), both
    // true give Bold_Italic (3).
    Style_Box->setCurrentIndex(preset.bold ? (preset.italic ? Bold_Italic : Bold) : (preset.italic ? Italic : Regular));

    design_label(this, english ? "Size:" : "Размер:", 336, 8);
    Size_Box = new QComboBox(this);
    Size_Box->setGeometry(336, 26, 56, 23);
    for (int size = Font_Size_Min; size <= Font_Size_Max; ++size)
        Size_Box->addItem(QString::number(size), size);
    // Clamps into range, then subtracts the minimum to get the index: a preset of 12 becomes 10
    // and index 2, a preset of 6 becomes 8 and index 0.
    Size_Box->setCurrentIndex(qBound(Font_Size_Min, preset.size, Font_Size_Max) - Font_Size_Min);

    Color_Button = design_button(this, english ? "Color..." : "Цвет...", {8, 60, 97, 25});
    Color_Button->setVisible(with_color);
    Sample = new QLabel(this);
    Sample->setGeometry(112, 56, 280, 70);
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Sample->setText("AaBbЯя");
    set_background(Sample, 0xFFFFFF);

    Ok_Button = design_button(this, "Ok", {188, 137, 97, 25});
    Ok_Button->setDefault(true);
    Cancel_Button = design_button(this, english ? "Cancel" : "Отмена", {295, 137, 97, 25});

    connect(Color_Button, &QPushButton::clicked, this, &TFont_Chooser::Color_ButtonClick);
    connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the boxes are filled and preset, so setup triggers no preview; the call
    // below shows the first sample.
    for (QComboBox* box : {Name_Box, Style_Box, Size_Box})
        connect(box, &QComboBox::currentIndexChanged, this, &TFont_Chooser::Show_Sample);
    Show_Sample();
}

Font_Description TFont_Chooser::Chosen() const
{
    Font_Description font;
    font.name = Name_Box->currentText();
    font.size = Size_Box->currentData().toInt();
    font.color = color_;
    // Decodes the style index back into the flags, e.g. Bold_Italic (3) sets both bold and italic.
    const int style = Style_Box->currentIndex();
    font.bold = style == Bold || style == Bold_Italic;
    font.italic = style == Italic || style == Bold_Italic;
    return font;
}

void TFont_Chooser::Color_ButtonClick()
{
    // The colour chooser opens at the current colour; a picked colour is stored as TColor and the
    // sample is redrawn.
    if (const auto chosen = Color_Dialog(to_qcolor(color_))) {
        color_ = to_tcolor(*chosen);
        Show_Sample();
    }
}

void TFont_Chooser::Show_Sample()
{
    const Font_Description font = Chosen();
    Sample->setFont(to_qfont(font));
    QPalette palette = Sample->palette();
    // WindowText is the label's text colour role.
    palette.setColor(QPalette::WindowText, to_qcolor(font.color));
    Sample->setPalette(palette);
}
