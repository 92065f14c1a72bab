// Every caption of every window can be read whole, in both languages and
// with the fonts a user may choose: no label, button or check box is
// narrower than its text, cut off by the panel that holds it, or laid over
// another control; no caption, group box title or grid title is drawn cut
// off, above and below as well, or under a picture. A field that shows data
// keeps its design place whatever it holds.
#include "drawn_texts.h"
#include "forms/design_controls.h"
#include "main_form_fixture.h"
#include "platform/widgets/caption_fit.h"
#include "platform/widgets/string_grid.h"
#include "program_windows.h"
#include "serve_events.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>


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
            // A word longer than its lines is cut; else its lines must fit
            // its height: compared as heights.
            const int room = label->contentsRect().width() - cut;
            const int widest = metrics.boundingRect(QRect(0, 0, room, QWIDGETSIZE_MAX),
                                                    int(label->alignment()) | Qt::TextWordWrap, label->text())
                                   .width();
            if (widest > room)
                return std::pair{room, widest};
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

// Captions a window draws that cannot be read whole: ink of a caption or a
// group box's title that its room or its window cuts off (sideways, or above
// and below, as a label lower than its text), and a grid's title that its
// cell cuts off or a picture beside it covers.
QStringList cut_texts(const QWidget& window)
{
    const auto place = [](const QRectF& r) {
        return QString("%1..%2 x %3..%4").arg(r.left(), 0, 'f', 1).arg(r.right(), 0, 'f', 1).arg(r.top(), 0, 'f', 1)
            .arg(r.bottom(), 0, 'f', 1);
    };
    QStringList cut;
    const auto look_at = [&](QWidget& control, QWidget::RenderFlags flags, bool with_pictures) {
        Drawing_Record record(control);
        const QRect shown = shown_rect(&control).translated(-control.mapTo(&window, QPoint(0, 0)));
        control.render(&record, QPoint(0, 0), QRegion(shown), flags);
        for (const Drawn_Text& text : record.texts) {
            // Ink less than half a pixel beyond shows as faintly as ink would.
            const bool whole = text.shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(text.ink);
            const QRectF shown_ink = text.ink.intersected(text.shown);
            const bool covered = with_pictures && std::any_of(record.pictures.begin(), record.pictures.end(),
                                                              [&](const QRectF& p) { return p.intersects(shown_ink); });
            if (!whole || covered)
                cut << QString("%1 \"%2\"%3: ink %4, shown %5")
                           .arg(window.objectName(), text.text, covered ? " under a picture" : "", place(text.ink),
                                place(text.shown));
        }
    };
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window) || control->window() != &window)
            continue;
        // A style draws a control's face as a picture under its text; only
        // a grid's owner draws pictures beside its titles.
        if (is_caption(control) || qobject_cast<QGroupBox*>(control))
            look_at(*control, {}, false);
        else if (auto* grid = dynamic_cast<TStringGrid*>(control))
            look_at(*grid->horizontalHeader(), QWidget::DrawChildren, true);
    }
    return cut;
}

// Captions that lie over another control of their holder that the user sees
// (one that holds the caption wholly is its ground).
QStringList covering_captions(const QWidget& window)
{
    QStringList covering;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!is_caption(control) || !control->isVisibleTo(&window) || control->window() != &window)
            continue;
        for (const QObject* child : control->parentWidget()->children()) {
            const auto* other = qobject_cast<const QWidget*>(child);
            if (other && other != control && !other->isWindow() && other->isVisibleTo(&window)
                && other->geometry().intersects(control->geometry())
                && !other->geometry().contains(control->geometry()))
                covering << QString("\"%1\" over %2 \"%3\"")
                                .arg(control->property("text").toString(), other->metaObject()->className(),
                                     other->property("text").toString());
        }
    }
    return covering;
}

// What fitting made of every caption a window shows: its place, its lines
// and its font.
QStringList caption_layout(const QWidget& window)
{
    QStringList layout;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!is_caption(control) || !control->isVisibleTo(&window))
            continue;
        const QRect place = control->geometry();
        const auto* label = qobject_cast<const QLabel*>(control);
        layout << QString("\"%1\" at %2,%3 %4x%5%6, %7")
                      .arg(control->property("text").toString())
                      .arg(place.x())
                      .arg(place.y())
                      .arg(place.width())
                      .arg(place.height())
                      .arg(label && label->wordWrap() ? " in lines" : "", control->font().toString());
    }
    return layout;
}

// The largest font the fonts dialog offers: its largest size, bold, in the
// widest of the families it lists.
QFont largest_offered_font()
{
    const TFont_Chooser chooser(nullptr, Font_Description{}, false, false);
    QFont largest;
    qreal widest = 0;
    for (int i = 0; i < chooser.Name_Box->count(); ++i) {
        QFont font(chooser.Name_Box->itemText(i));
        font.setPointSize(Font_Size_Max);
        font.setBold(true);
        const qreal width = QFontMetricsF(font).horizontalAdvance("Протокол: Примечание: Background tubes");
        if (width > widest) {
            largest = font;
            widest = width;
        }
    }
    return largest;
}

// Lets the handlers of a shown window, and the fitting after them, run.
void settle()
{
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
}

class Captions : public Main_Form_Test {
protected:
    // The fonts a window meets: the design font, the bold font the colours
    // dialog gives, a wider font where Times New Roman is missing (Qt's sans
    // font, bold), and the largest font the fonts dialog offers.
    std::vector<std::pair<QFont, const char*>> fonts() const
    {
        QFont wide("MS Sans Serif");
        wide.setPointSize(8);
        wide.setBold(true);
        return {{form->font(), ""},
                {design_font(true), ", bold font"},
                {wide, ", wide font"},
                {largest_offered_font(), ", largest font"}};
    }

    // As the colours dialog's Ok leaves the shown main window: its font and
    // every caption in the chosen language.
    void choose(const QFont& font, int language)
    {
        Language = language;
        form->setFont(font);
        form->Set_Language();
        settle();
    }
};

} // namespace

TEST_F(Captions, EveryCaptionFitsItsRoomInBothLanguages)
{
    Dialog_Script boxes;  // the console's and the detection window's port questions
    Com_Port = -1;
    // A test in the catalogue, so that the tests dialog shows its limits
    // with their marks.
    form->Test = {"HBV"};
    form->Lim = {"1.40", "2.00", "1.50", "2.00", "0.00", "0.00", "0.00", "0.00"};
    Channel_Types = {"a4"};
    const std::vector<Program_Window> windows = program_windows(*form, boxes);
    form->show();
    for (const auto& [font, font_name] : fonts()) {
        for (int language : {0, 1}) {
            choose(font, language);
            const std::string when = (language ? "English" : "Russian") + std::string(font_name);
            EXPECT_EQ(clipped_captions(*form).join('\n').toStdString(), "") << when;
            EXPECT_EQ(covering_captions(*form).join('\n').toStdString(), "") << when;
            EXPECT_EQ(cut_texts(*form).join('\n').toStdString(), "") << when;
            for (const auto& [name, open, activated] : windows) {
                const std::unique_ptr<QWidget> window = open();
                window->show();
                window->activateWindow();
                ASSERT_TRUE(serve_until([&] { return activated(*window); }, std::chrono::seconds(10))) << name;
                settle();
                EXPECT_EQ(clipped_captions(*window).join('\n').toStdString(), "") << name << ", " << when;
                EXPECT_EQ(covering_captions(*window).join('\n').toStdString(), "") << name << ", " << when;
                EXPECT_EQ(cut_texts(*window).join('\n').toStdString(), "") << name << ", " << when;
                window->hide();
            }
        }
    }
    Language = 0;
}

// Fitting starts from the design whatever it did before: a language
// switched in the main window, or in the colours dialog after the largest
// font offered was chosen there, leaves every caption as a fresh start in
// that language with that font does.
TEST_F(Captions, ALanguageSwitchFitsAsAFreshStartDoes)
{
    Dialog_Script boxes;  // start-up without settings
    const QFont design = form->font();
    const QFont largest = largest_offered_font();
    const auto colours_dialog = [this] {
        auto colours = std::make_unique<TColor_Form>(form.get());
        colours->show();
        settle();
        return colours;
    };
    form->show();
    for (int language : {0, 1}) {
        const std::string when = language ? "English" : "Russian";
        // As start-up sets the application font, then the captions.
        choose(design, language);
        choose(largest, language);
        const QStringList fresh = caption_layout(*form);
        const QStringList design_font_lines = form->Font_Application;
        Font_Description stored;  // as the colours dialog's Ok stores the largest font
        stored.name = largest.family();
        stored.size = largest.pointSize();
        stored.bold = true;
        form->Font_Application = font_description_lines(stored);
        const QStringList fresh_colours = caption_layout(*colours_dialog());
        form->Font_Application = design_font_lines;

        choose(largest, 1 - language);
        choose(largest, language);
        EXPECT_EQ(caption_layout(*form).join('\n').toStdString(), fresh.join('\n').toStdString()) << when;

        choose(design, language);
        for (int switches : {1, 2}) {
            Language = switches == 1 ? 1 - language : language;
            const auto colours = colours_dialog();
            boxes.answer([&largest](QDialog& dialog) {
                auto& chooser = dynamic_cast<TFont_Chooser&>(dialog);
                chooser.Name_Box->setCurrentText(largest.family());
                chooser.Style_Box->setCurrentIndex(2);  // bold
                chooser.Size_Box->setCurrentIndex(chooser.Size_Box->count() - 1);
                return int(QDialog::Accepted);
            });
            colours->Button_Font_ApplicationClick();
            settle();
            for (int i = 0; i < switches; ++i) {
                colours->Change_LangClick();
                settle();
            }
            EXPECT_EQ(caption_layout(*colours).join('\n').toStdString(), fresh_colours.join('\n').toStdString())
                << "colours, " << when << ", " << switches << " switches";
        }
    }
    Language = 0;
}

TEST_F(Captions, DataFieldsKeepTheirPlaceWhateverTheyHold)
{
    Dialog_Script boxes;  // start-up without settings
    // An open protocol whose operator and note are longer than their fields.
    Prot.Col_Tube[0] = "1/7\r\n";
    Prot.Col_Sample[0] = "\r\n";
    Prot.Test_Amount[0] = 1;
    Prot.Test_Note[0] = "A note longer than the window is wide, as an operator may type it: the batch, the"
                        " kit's lot, where the samples came from and what the doctor asked to be told first";
    form->TestEnable->addItems({"HBV"});
    form->TestEnable->setVisible(true);
    form->TestEnable->setCurrentIndex(0);
    form->show();
    form->TestEnableExit();
    form->Operator_label->setText("Konstantinopolsky-Rimsky-Korsakov");
    const QRect operator_place = form->Operator_label->geometry();
    const int note_top = form->Remark_label->y();
    const int note_height = form->Remark_label->height();
    for (const auto& [font, font_name] : fonts()) {
        for (int language : {0, 1}) {
            choose(font, language);
            const std::string when = (language ? "English" : "Russian") + std::string(font_name);
            EXPECT_EQ(form->Operator_label->geometry(), operator_place) << when;
            EXPECT_FALSE(form->Remark_label->wordWrap()) << when;
            EXPECT_EQ(form->Remark_label->y(), note_top) << when;
            EXPECT_EQ(form->Remark_label->height(), note_height) << when;
            EXPECT_EQ(covering_captions(*form).join('\n').toStdString(), "") << when;
        }
    }
    Language = 0;
}

// A caption set after its window is shown, as a window's activation sets
// them, between fields that show data: it grows to its text into the room
// its neighbours leave, moving aside where one is in the way, and the fields
// keep their places whatever they hold.
TEST(Caption_Fit, ACaptionGrowsIntoFreeRoomAndNoFieldGrows)
{
    struct Row {
        const char* what;
        QRect caption;
        Qt::Alignment alignment;
        QRect left_field, right_field;
    };
    const Row rows[] = {
        {"room on the right", {60, 10, 20, 17}, Qt::AlignLeft, {0, 10, 50, 17}, {250, 10, 50, 17}},
        {"a field close on the right", {60, 10, 20, 17}, Qt::AlignLeft, {0, 10, 20, 17}, {130, 10, 170, 17}},
        {"centred, a field close on the left", {60, 10, 20, 17}, Qt::AlignHCenter, {0, 10, 58, 17}, {250, 10, 50, 17}},
        {"right-aligned, a field close on the left", {60, 10, 20, 17}, Qt::AlignRight, {0, 10, 58, 17}, {250, 10, 50, 17}},
    };
    for (const Row& row : rows) {
        QWidget window;
        window.setFixedSize(300, 40);
        auto* left = new QLabel("A name far longer than its field", &window);
        left->setGeometry(row.left_field);
        auto* right = new QLabel("A note far longer than its field", &window);
        right->setGeometry(row.right_field);
        auto* caption = as_caption(new QLabel("Op:", &window));
        caption->setGeometry(row.caption);
        caption->setAlignment(row.alignment);
        window.show();
        caption->setText("Operator name:");
        settle();
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << row.what;
        EXPECT_EQ(caption->y(), row.caption.y()) << row.what;
        EXPECT_FALSE(caption->geometry().intersects(left->geometry())) << row.what;
        EXPECT_FALSE(caption->geometry().intersects(right->geometry())) << row.what;
        EXPECT_EQ(left->geometry(), row.left_field) << row.what;
        EXPECT_EQ(right->geometry(), row.right_field) << row.what;
    }
}

// A caption with no room for its text anywhere keeps what room it has, and
// its fitting comes to rest instead of asking for itself again and again.
TEST(Caption_Fit, ACaptionWithoutRoomComesToRest)
{
    QWidget window;
    window.setFixedSize(100, 40);
    auto* left = new QLabel("name", &window);
    left->setGeometry(0, 0, 10, 17);
    auto* right = new QLabel("note", &window);
    right->setGeometry(60, 0, 40, 17);
    auto* below = new QLabel("value", &window);
    below->setGeometry(0, 19, 100, 21);
    auto* caption = as_caption(new QLabel("A caption far too long for any room", &window));
    caption->setGeometry(12, 0, 30, 17);
    window.show();
    settle();

    struct Layout_Requests : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    qApp->installEventFilter(&requests);
    for (int pass = 0; pass < 20; ++pass)
        QApplication::processEvents();
    EXPECT_EQ(requests.count, 0);
    for (const QLabel* field : {left, right, below})
        EXPECT_FALSE(caption->geometry().intersects(field->geometry())) << field->text().toStdString();
}

// A group box's title is a caption too: set after its window is shown, as a
// window's activation sets it, the box grows to it into the free room.
TEST(Caption_Fit, AGroupBoxGrowsToItsTitle)
{
    QWidget window;
    window.setFixedSize(300, 100);
    auto* box = as_caption(new QGroupBox("Id:", &window));
    box->setGeometry(10, 10, 60, 80);
    auto* choice = new QRadioButton("number", box);
    choice->setGeometry(8, 24, 50, 17);
    window.show();
    settle();
    box->setTitle("Use as tube identification:");
    settle();
    EXPECT_GE(box->width(), box->minimumSizeHint().width());
    EXPECT_EQ(box->pos(), QPoint(10, 10));
    EXPECT_EQ(cut_texts(window).join('\n').toStdString(), "");
}
