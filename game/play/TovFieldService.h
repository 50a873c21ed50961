#pragma once

// The application's field-loader step: it makes the process-wide field list
// and reads it; the teardown drops it.
namespace TovFieldService {

// Fills the application's field service slot; the program calls it before
// the application starts.
void install();

}
