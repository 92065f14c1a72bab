#pragma once
// Between the open protocol and the record of a result file.
#include "app/protocol.h"
#include "results/result_file.h"

#include <QStringList>

class QComboBox;

// The test selector's items in order: the tests that files and exports hold.
QStringList selector_test_names(const QComboBox& selector);

// The tests named in `test_names` (the test selector's items, at most 30),
// with every field that the file holds; the header is left to the caller.
std::vector<Result_Test> result_tests_of(const Protocol& prot, const QStringList& test_names);

// A protocol holding exactly the file's tests; every other field is empty.
Protocol protocol_of(const Result_File& file);
