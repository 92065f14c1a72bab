#include "run/next_windows.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/message_boxes.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

void show_place_holder(const char* class_name, const QString& russian, const QString& english)
{
    QDialog dialog(Main_Form);
    dialog.setObjectName(class_name);
    dialog.setWindowTitle(Language == 0 ? russian : english);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(Language == 0 ? "В разработке" : "In preparation", &dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    Show_Modal(dialog);
}

} // namespace

void Open_Self_Test_Window()
{
    show_place_holder("TForm_SelfTesting", "Тестирование прибора! Ждите ", "Testing the device! Wait ");
}

void Open_Detection_Dialog()
{
    show_place_holder("TMeasure_Form", "Детекция результатов ПЦР", "PCR results detection");
}

void Open_Service_Console()
{
    show_place_holder("TForm1", "Диагностика ", "Diagnostics ");
}

void Run_Device_Test()
{
    show_place_holder("TForm_Testing", "Тестирование прибора...", "Testing the device...");
}
