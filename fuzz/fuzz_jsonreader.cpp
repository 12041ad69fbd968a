// The JSON reader under every answer of the web services: any bytes either parse or are refused,
// and what parses writes out as JSON that parses back to the same text.

#include "fuzzprogram.h"
#include "jsonreader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<platform::JsonValue> value = platform::parseJson(fuzzprogram::bytes(data, size));
    if (!value)
        return 0;
    const std::string dumped = value->dump();
    const std::optional<platform::JsonValue> again = platform::parseJson(QByteArray::fromStdString(dumped));
    if (!again || again->dump() != dumped)
        std::abort();
    try {
        (void)value->jsonText();
        (void)value->text();
    } catch (const platform::JsonError &) {
        // arrays and objects have no text
    }
    return 0;
}
