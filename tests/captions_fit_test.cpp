// Every caption of every window can be read whole, in both languages: no
// label, button or check box is narrower than its text, nor cut off by the
// panel that holds it.
#include "app/color_form.h"
#include "app/new_form.h"
#include "app/num_form.h"
#include "app/operator_form.h"
#include "app/test_form.h"
#include "forms/design_controls.h"
#include "main_form_fixture.h"
#include "platform/message_boxes.h"
#include "run/measure_form.h"
#include "run/search_window.h"
#include "service/check_form.h"
#include "service/console_form.h"
#include "service/param_form.h"
#include "service/self_testing.h"
#include "service/testing_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>

#include <functional>

namespace {

// The widest line of a caption, with the marks of its shortcut left out.
int text_width(const QFontMetrics& metrics, QString text)
{
    text.remove(QRegularExpression("&(?=[^&])"));
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The part of a control its window shows: cut by every widget that holds it.
QRect shown_rect(const QWidget* control)
{
    QRect shown = control->rect();
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        shown = shown.translated(w->pos()).intersected(w->parentWidget()->rect());
    return shown;
}

// The room a control's text has, and the width the text needs in it.
std::optional<std::pair<int, int>> room_and_need(const QWidget* control)
{
    const QFontMetrics metrics(control->font());
    const int shown = shown_rect(control).width();
    const int cut = control->width() - shown;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        if (label->wordWrap()) {
            // Its lines must fit its height: compared as heights.
            return std::pair{shown_rect(control).height(), label->heightForWidth(label->width())};
        }
        int need = text_width(metrics, label->text());
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(label->text());
            need = int(std::ceil(document.idealWidth()));
        }
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return std::pair{label->contentsRect().width() - 2 * label->margin() - indent - cut, need};
    }
    if (const auto* box = qobject_cast<const QAbstractButton*>(control)) {
        if (box->text().isEmpty())
            return std::nullopt;
        const int text = text_width(metrics, box->text());
        if (qobject_cast<const QCheckBox*>(box) || qobject_cast<const QRadioButton*>(box)) {
            // The tick box and the gap beside it come before the text.
            QStyleOptionButton option;
            option.initFrom(box);
            const bool check = qobject_cast<const QCheckBox*>(box) != nullptr;
            const int mark = box->style()->pixelMetric(
                check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &option, box);
            const int gap = box->style()->pixelMetric(
                check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, &option, box);
            return std::pair{shown, mark + gap + text};
        }
        if (const auto* tool = qobject_cast<const QToolButton*>(box); tool
            && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return std::nullopt;
        const int icon = box->icon().isNull() ? 0 : box->iconSize().width() + 4;
        return std::pair{shown - 4, icon + text};  // inside the button's frame
    }
    return std::nullopt;
}

QStringList clipped_captions(const QWidget& window)
{
    QStringList clipped;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window) || control->window() != &window)
            continue;
        if (const auto found = room_and_need(control); found && found->second > found->first) {
            const QString text = control->property("text").toString();
            clipped << QString("%1 \"%2\" (%3): needs %4, has %5")
                           .arg(window.objectName(), text, control->objectName())
                           .arg(found->second)
                           .arg(found->first);
        }
    }
    return clipped;
}

class Captions : public Main_Form_Test {};

} // namespace

TEST_F(Captions, EveryCaptionFitsItsRoomInBothLanguages)
{
    Dialog_Script boxes;  // the console's and the measuring window's port questions
    Com_Port = -1;
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> windows = {
        {"new protocol", [&] { return std::make_unique<TNew_Form>(form.get()); }},
        {"tests", [&] { return std::make_unique<TTest_Form>(form.get()); }},
        {"operators", [&] { return std::make_unique<TOperator_Form>(form.get()); }},
        {"numbering", [&] { return std::make_unique<TNum_Form>(form.get()); }},
        {"colours", [&] { return std::make_unique<TColor_Form>(form.get()); }},
        {"device parameters", [&] { return std::make_unique<TParam_Form>(form.get()); }},
        {"threshold check", [&] { return std::make_unique<TForm_Check>(form.get()); }},
        {"self-test", [&] { return std::make_unique<TForm_SelfTesting>(form.get()); }},
        {"search", [&] {
             auto w = std::make_unique<TForm_SearchDevice>(form.get());
             w->FormShow();
             return w;
         }},
        {"device test", [&] {
             auto w = std::make_unique<TForm_Testing>(form.get());
             w->FormActivate();
             w->Timer_start->stop();
             return w;
         }},
        {"console", [&] { return std::make_unique<TForm1>(form.get()); }},
        {"detection", [&] {
             auto w = std::make_unique<TMeasure_Form>(form.get());
             w->FormActivate();
             return w;
         }},
    };
    // As designed, and with the bold font after the colours dialog.
    // The colours dialog's Ok gives the main window, and so every set-up
    // dialog, the colours dialog's own bold font.
    const QFont chosen = design_font(true);
    // A wider font, where Times New Roman is missing: Qt's sans font, bold.
    QFont wide("MS Sans Serif");
    wide.setPointSize(8);
    wide.setBold(true);
    for (const QFont& font : {form->font(), chosen, wide}) {
        for (int language : {0, 1}) {
            Language = language;
            form->setFont(font);
            form->Set_Language();
            form->show();
            QApplication::processEvents();
            const QString when = QString(language ? "English" : "Russian") + (font == chosen ? ", bold font" : font == wide ? ", wide font" : "");
            EXPECT_EQ(clipped_captions(*form).join('\n').toStdString(), "") << when.toStdString();
            for (const auto& [name, open] : windows) {
                const std::unique_ptr<QWidget> window = open();
                window->show();
                QApplication::processEvents();
                EXPECT_EQ(clipped_captions(*window).join('\n').toStdString(), "") << name << ", " << when.toStdString();
                window->hide();
            }
        }
    }
    Language = 0;
}
