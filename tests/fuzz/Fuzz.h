#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The entry functions of the fuzz targets. Each takes any bytes, tells whether the core read all of them, and ends the
/// process with a message on standard error where something that must hold does not: a refusal is a status, never a
/// crash or a broken promise.
namespace fuzz {

using Bytes = std::span<const std::uint8_t>;

/// Up to eight self-contained compiled forms, each as its length and its bytes. What reads as neither a filter nor an
/// effectivity form is taken for a composition binary of every model that a filter comes to name, and counts as read
/// when a completion took it.
bool CompiledForms(Bytes input);
/// A linked effectivity or applicability form: a byte whose lowest bit links the date; the models, the criteria, the
/// impacting criteria and the inherited effectivities, each list as its length and a byte for each link, which names
/// one of the objects of the sample's effectivities, of whatever class; then the bytes of the form.
bool LinkedForms(Bytes input);
/// The XML of a filter.
bool XmlFilters(Bytes input);
/// Two forms of many terms over a few lines, and a third of one term, which the entry builds from the bytes, and
/// compares by their normal forms, those of their negations and their junctions: forms large enough for the covers.
/// The first byte sets how many stretches the lines may have, past the covers' limit or not; then each form is its
/// number of terms, and for each its number of factors, and for each a byte that tells whether it is one literal or an
/// Or of two, and two bytes for each literal.
bool NormalForms(Bytes input);

/// The bytes as the core's buffers take them.
inline std::string_view Text(Bytes bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Ends the process unless the condition holds.
void Expect(bool holds, std::string_view what);

/// Reads an input as the targets split it. A number takes seven bits to the byte, lowest first, as in the compiled
/// forms; past the end everything reads as zero or empty.
class Reader {
public:
    explicit Reader(Bytes input) : m_rest(input) {}

    std::size_t Number();
    std::uint8_t Byte();
    /// Up to that many bytes, in the input itself: a form cut by the input's end ends where its allocation does.
    Bytes Take(std::size_t count);
    Bytes Rest();
    bool AtEnd() const { return m_rest.empty(); }

private:
    Bytes m_rest;
};

/// The reverse, for the seeds.
class Writer {
public:
    Writer& Number(std::size_t number);
    Writer& Byte(std::uint8_t byte);
    Writer& Append(std::string_view bytes);
    /// Its length, then the bytes.
    Writer& Part(std::string_view bytes) { return Number(bytes.size()).Append(bytes); }

    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// A seed: a file name and the input.
struct Seed {
    std::string name;
    std::string input;
};

/// The sample's own forms, as each target takes them.
std::vector<Seed> CompiledSeeds();
std::vector<Seed> LinkedSeeds();
std::vector<Seed> XmlSeeds();
std::vector<Seed> NormalSeeds();

} // namespace fuzz
