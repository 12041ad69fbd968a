#pragma once
// Link-state changes of the sibling programs and their lamps.

namespace kytlanlink {

// Every program starts as never heard.
void initialization();

} // namespace kytlanlink
