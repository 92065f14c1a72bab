/*
 * Tests the main window's Print command and a protocol's round trip through a file. The fixture
 * fills the global protocol and the main form as after a measurement. Report_Printer is switched
 * to PDF output, so printing writes a file under the test's path. Dialog_Script answers the print
 * dialog and the file choosers. Pages are compared both as laid out with a fixed text measure and
 * as counted in the written PDF.
 */
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/status_bar.h"
#include "results/print_command.h"

#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

namespace {

// Pages of a PDF file as the printer writes them.
qsizetype pdf_pages(const QByteArray& pdf)
{
    // The \b keeps "/Type /Pages", the page tree node, from being counted, since the "s" leaves no
    // word boundary.
    static const QRegularExpression page(R"(/Type\s*/Page\b)");
    return QString::fromLatin1(pdf).count(page);
}

QSize fake_size(const QString& text, const Report_Font& font)
{
    // Every character is as wide as the font size and a line twice as high, so layouts do not
    // depend on installed fonts.
    return {int(text.size()) * font.size, 2 * font.size};
}

} // namespace

class PrintCommand : public Main_Form_Test {
protected:
    void SetUp() override
    {
        Main_Form_Test::SetUp();
        Language = 1;
        // PDF output makes printing write to the file named in print_to.
        Report_Printer().setOutputFormat(QPrinter::PdfFormat);
    }

    void TearDown() override
    {
        // Clears the output file so a later test does not write there.
        Report_Printer().setOutputFileName({});
        Main_Form_Test::TearDown();
    }

    // A measured protocol of two tests, as the main window shows it.
    void measured_protocol()
    {
        Prot.Col_Tube[0] = "1\r\n2\r\n3\r\n";
        Prot.Col_Sample[0] = "Ivanov\r\nPetrov\r\nK-\r\n";
        Prot.Col_Result[0] = "+\r\n-\r\nфон\r\n";
        Prot.Col_Fam[0] = "40.00\r\n1.00\r\n0.50\r\n";
        Prot.Col_Hex[0] = "20.00\r\n3.00\r\n0.50\r\n";
        Prot.Col_Rox[0] = Prot.Col_Cy5[0] = "\r\n\r\n\r\n";
        Prot.Test_Note[0] = "batch 7";
        Prot.Test_Amount[0] = 3;
        Prot.Test_Background[0] = 1;
        Prot.Test_Norm_Fam[0] = 0.85f;
        Prot.Test_Max_Fam[0] = 40;
        Prot.Test_Max_Hex[0] = 20;
        Prot.Test_Lim[0] = {5, 30, 2, 0, 0, 0, 0, 0};
        Prot.Test_Code[0] = 0xA4;
        Prot.Col_Tube[1] = "1\r\n";
        Prot.Col_Sample[1] = "Sidorov\r\n";
        Prot.Col_Result[1] = "\r\n";
        Prot.Col_Fam[1] = Prot.Col_Hex[1] = Prot.Col_Rox[1] = Prot.Col_Cy5[1] = "2.50\r\n";
        Prot.Test_Amount[1] = 1;
        Prot.Test_Max_Rox[1] = 2.5f;
        Prot.Test_Code[1] = 0x10;
        Prot.Protocol_Tests = "HBV\r\nFLU\r\n";

        form->TestEnable->addItems({"HBV", "FLU"});
        form->TestEnable->setVisible(true);
        form->TestEnable->setCurrentIndex(0);
        form->TestEnableExit();
        form->Protocol_label->setText("12");
        form->Operator_label->setText("Ivanov");
        form->Operator = {"Ivanov"};
        form->Dir = {App_Dir};
        form->StatusBar->Set_Panel_Text(0, " 5 March 2025,  9:05:02");
        Protocol_Info = "SN0451";
        // Flags of a measured protocol that is not saved yet.
        Protocol_Created = Meas_Complete = 1;
        Res_Saved = 0;
    }

    std::vector<Report_Page> layout() const
    {
        return layout_report(report_input_of(*form, QDateTime::currentDateTime()), {2000, 3000}, fake_size);
    }

    // Points the printer at the file, answers the print dialog with `answer` and returns every box
    // the command showed.
    std::vector<Shown_Box> print_to(const QString& name, int answer)
    {
        Report_Printer().setOutputFileName(path(name));
        Dialog_Script script;
        script.answer(answer);
        form->Print_submenuClick();
        return script.shown();
    }

    // Runs a menu command through a member pointer, answering its file dialog with the path. No
    // answer may be left over, which checks that the command asked.
    void choose_file(void (TMain_Form::*command)(), const QString& name)
    {
        Dialog_Script script;
        script.answer(path(name));
        (form.get()->*command)();
        EXPECT_EQ(script.unanswered(), 0);
    }
};

TEST_F(PrintCommand, CancelInThePrintDialogPrintsNothing)
{
    measured_protocol();
    const auto shown = print_to("report.pdf", IDCANCEL);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Box_Kind::Print);
    EXPECT_FALSE(QFileInfo::exists(path("report.pdf")));
}

TEST_F(PrintCommand, ProtocolOpenedFromAFilePrintsLikeTheMeasuredOne)
{
    measured_protocol();
    choose_file(&TMain_Form::Save_submenuClick, "batch.zun");
    // Laid out before reopening, for comparison with the protocol read back from the file.
    const auto measured = layout();
    EXPECT_EQ(print_to("measured.pdf", IDOK).size(), 1u);
    const qsizetype measured_pages = pdf_pages(read("measured.pdf"));
    EXPECT_EQ(measured_pages, 1);

    choose_file(&TMain_Form::Open_submenuClick, "batch.zun");
    ASSERT_EQ(From_File, 1);
    const auto opened = layout();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened, measured);
    // The title comes from the file name without its extension.
    EXPECT_EQ(report_input_of(*form, QDateTime::currentDateTime()).title, "batch");
    EXPECT_EQ(print_to("opened.pdf", IDOK).size(), 1u);
    EXPECT_EQ(pdf_pages(read("opened.pdf")), measured_pages);
}
