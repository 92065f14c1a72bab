#pragma once
// Measured results that were not saved yet: New, Measure, Open and close ask
// the same question before they go on.

bool has_unsaved_results();

// IDYES, IDNO or IDCANCEL.
int Ask_Save_Unsaved_Results();
