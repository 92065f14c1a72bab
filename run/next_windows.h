#pragma once
// The windows that the instrument commands lead to, each shown modally.

// The detection dialog, on the instrument at Com_Port.
void Open_Detection_Dialog();
// The service console, on the instrument at Com_Port when one was found.
void Open_Service_Console();
