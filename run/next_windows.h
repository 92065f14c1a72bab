#pragma once
// The windows that the instrument commands lead to, each shown modally. Until
// its own work builds it, each is a plain dialog with its caption and object
// name ("TForm_SelfTesting", "TMeasure_Form", "TForm1", "TForm_Testing").

// The self-test wait window: the instrument answered from its self-test. The
// main window's port is open on Com_Port meanwhile.
void Open_Self_Test_Window();
// The detection dialog.
void Open_Detection_Dialog();
// The service console.
void Open_Service_Console();
// The device test command: searches again and tests the empty instrument.
void Run_Device_Test();
