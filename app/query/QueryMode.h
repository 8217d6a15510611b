#pragma once

namespace kelvarn {

// What a lookup of the query list asks: the registries ("whois") or the backend's deletion
// times ("deleteTime").
enum class QueryMode { Whois, DeleteTime };

} // namespace kelvarn
