// The encoder and the decoder of the bytes of compiled forms: their header, numbers, keys, tree indexes, criteria and
// formulas; and the effectivity form. A decoder that meets what it cannot read says so and reads no further.
#include "core/src/forms/Codec.h"

#include <algorithm>
#include <array>
#include <span>

namespace platform {
namespace {

using Op = Formula::Op;

// The byte with the value 1, not the digit '1'. HasTag compares it along with the rest of the
// header, so bytes that carry another version match no tag.
constexpr char kVersion = 1;
constexpr int kDigitBits = 7;
constexpr std::uint64_t kMoreDigits = 1 << kDigitBits;

std::string HeaderOf(FormTag tag)
{
    return {'B', 'v', static_cast<char>(tag), kVersion};
}

// The operand counts that ReadFormula accepts. The default case takes in the constants, which have
// none. A leaf may have one, but ReadFormula then also requires that its criterion is a reference.
bool Takes(Op op, std::size_t operands)
{
    switch (op) {
    case Op::And:
    case Op::Or:
        return operands >= 2;
    case Op::Not:
        return operands == 1;
    case Op::Leaf:
        return operands <= 1;
    default:
        return operands == 0;
    }
}

} // namespace

Encoder::Encoder(FormTag tag) : m_bytes(HeaderOf(tag)) {}

// Seven bits to a byte, the lowest first; the eighth bit marks that more follow, and the cast to
// char drops what lies above the byte. So 300 becomes 0xAC, which is 44 with the mark, then 0x02,
// and Number reads back 44 + (2 << 7) = 300. Zero still takes one byte.
void Encoder::PutNumber(std::uint64_t number)
{
    for (; number >= kMoreDigits; number >>= kDigitBits) {
        m_bytes += static_cast<char>(number | kMoreDigits);
    }
    m_bytes += static_cast<char>(number);
}

void Encoder::PutKey(const PLMCfgInGuid& key)
{
    m_bytes.append(key.getArray().data(), key.getArray().size());
}

void Encoder::PutIndex(const PLMCfgInTreeEvalIndex& index)
{
    PutNumber(index.Levels().size());
    for (const std::int64_t level : index.Levels()) {
        // A negative level goes out as its 64-bit pattern, so -1 takes ten bytes. Index gets it
        // back only outside a tree, since it bounds tree levels by UINT32_MAX.
        PutNumber(static_cast<std::uint64_t>(level));
    }
}

void Encoder::PutCriterion(const Criterion& criterion)
{
    // The kind goes first because ReadCriterion asks HasModel, HasGroup and IsRange of a criterion
    // that has nothing but its kind yet. A change of order or condition here must be made there
    // too.
    PutEnum(criterion.kind);
    if (criterion.HasModel()) {
        PutKey(criterion.model.key);
    }
    if (criterion.HasGroup()) {
        PutKey(criterion.group.key);
    }
    if (!criterion.IsRange()) {
        PutKey(criterion.subject.key);
        if (criterion.kind == Criterion::Kind::Change) {
            PutEnum(criterion.status);
        }
        return;
    }
    if (criterion.HasNamedBounds()) {
        PutNumber(criterion.isTree ? 1 : 0);
    }
    for (const Criterion::Bound* bound : {&criterion.from, &criterion.to}) {
        PutIndex(bound->index);
        if (criterion.HasNamedBounds() && !bound->index.IsEmpty()) {
            PutKey(bound->key);
        }
    }
}

void Encoder::PutFormula(const Formula& formula, const std::function<void(const Criterion&)>& putCriterion)
{
    PutNumber(formula.Size());
    // ReadFormula accepts as operands only numbers below the node's own, so nodes must go out in
    // order, operands before their users.
    for (Formula::Id node = 0; node < formula.Size(); ++node) {
        PutEnum(formula.OpOf(node));
        PutNumber(formula.OperandsOf(node).size());
        for (const Formula::Id operand : formula.OperandsOf(node)) {
            PutNumber(operand);
        }
        if (formula.OpOf(node) == Op::Leaf) {
            putCriterion(formula.CriterionOf(node));
        }
    }
}

Decoder::Decoder(std::string_view bytes, FormTag tag) : m_rest(bytes)
{
    if (Require(HasTag(bytes, tag))) {
        m_rest.remove_prefix(HeaderOf(tag).size());
    }
}

bool Decoder::HasTag(std::string_view bytes, FormTag tag)
{
    return bytes.starts_with(HeaderOf(tag));
}

// Emptying the rest makes a fault last: later calls of Number find no byte, Count has a bound of
// zero, and loops over lists end. Only m_isSound still tells this from bytes read to their end.
bool Decoder::Require(bool condition)
{
    if (!condition) {
        m_isSound = false;
        m_rest = {};
    }
    return condition;
}

std::uint64_t Decoder::Number(std::uint64_t highest)
{
    std::uint64_t number = 0;
    // The shifts run from 0 to 63 in sevens, so a number has at most ten bytes. An eleventh is a
    // fault, and so is a mark with no byte after it.
    for (int shift = 0; Require(shift < 64 && !m_rest.empty()); shift += kDigitBits) {
        const std::uint64_t digit = static_cast<unsigned char>(m_rest.front());
        m_rest.remove_prefix(1);
        number |= (digit % kMoreDigits) << shift;
        if (digit < kMoreDigits) {
            return Require(number <= highest) ? number : 0;
        }
    }
    return 0;
}

PLMCfgInGuid Decoder::Key()
{
    PLMCfgInGuid::Bytes bytes{};
    if (Require(m_rest.size() >= bytes.size())) {
        m_rest.remove_prefix(m_rest.copy(bytes.data(), bytes.size()));
    }
    return bytes;
}

PLMCfgInTreeEvalIndex Decoder::Index(bool isTree)
{
    // The count is checked before the vector is sized, so bytes cannot ask for more levels than
    // the bound; after a fault it is zero.
    std::vector<std::int64_t> levels(Number(isTree ? PLMCfgInTreeEvalIndex::kMaxLevels : 1));
    for (std::int64_t& level : levels) {
        level = static_cast<std::int64_t>(Number(isTree ? UINT32_MAX : UINT64_MAX));
    }
    return PLMCfgInTreeEvalIndex(std::move(levels));
}

Criterion Decoder::ReadCriterion()
{
    Criterion criterion{.kind = EnumUpTo(Criterion::Kind::Inherited)};
    if (criterion.HasModel()) {
        criterion.model.key = Key();
    }
    if (criterion.HasGroup()) {
        criterion.group.key = Key();
    }
    if (!criterion.IsRange()) {
        criterion.subject.key = Key();
        if (criterion.kind == Criterion::Kind::Change) {
            criterion.status = EnumUpTo(PLMCfgEePredefEff::PublicationStatus::Rejected);
        }
        return criterion;
    }
    // Without named bounds PutCriterion writes no flag, so the && must keep one from being read.
    criterion.isTree = criterion.HasNamedBounds() && Flag();
    for (Criterion::Bound* bound : {&criterion.from, &criterion.to}) {
        bound->index = Index(criterion.isTree);
        if (criterion.HasNamedBounds() && !bound->index.IsEmpty()) {
            bound->key = Key();
        }
    }
    return criterion;
}

Formula Decoder::ReadFormula(const std::function<Criterion()>& readCriterion)
{
    Formula formula;
    ReadFormula(formula, readCriterion);
    return formula;
}

void Decoder::ReadFormula(Formula& formula, const std::function<Criterion()>& readCriterion)
{
    formula.Clear();
    // Most nodes have few operands.
    std::array<Formula::Id, 8> few{};
    std::vector<Formula::Id> many;
    // Each pass takes at least two bytes, for the operator and the count, or meets a fault, so the
    // loop ends whatever size was announced.
    for (const std::size_t size = Count(); IsSound() && formula.Size() < size;) {
        const Op op = EnumUpTo(Op::Leaf);
        const std::size_t count = Count();
        if (count > few.size()) {
            many.resize(count);
        }
        const std::span<Formula::Id> operands = count > few.size() ? std::span(many) : std::span(few).first(count);
        for (Formula::Id& operand : operands) {
            operand = static_cast<Formula::Id>(Number(UINT32_MAX));
            // Only nodes already added can be operands, which rules out cycles; the first node can
            // have none.
            Require(operand < formula.Size());
        }
        if (Require(IsSound() && Takes(op, operands.size()))) {
            const auto node = op == Op::Leaf ? formula.AddLeaf(readCriterion(), operands) : formula.Add(op, operands);
            Require(op != Op::Leaf || operands.empty() || formula.CriterionOf(node).IsReference());
            Require(formula.DepthOf(node) <= Formula::kMaxDepth);
        }
    }
    // A formula without nodes is a fault too. The constant false replaces whatever was read before
    // the fault, so that no half-read formula gets out.
    if (!Require(IsSound() && formula.Size() > 0)) {
        formula.Clear();
        formula.AddConstant(false);
        return;
    }
    formula.SetRoot(formula.Root());
}

std::string EncodeEffectivity(const Formula& formula)
{
    Encoder encoder(FormTag::Effectivity);
    encoder.PutFormula(formula, [&](const Criterion& criterion) { encoder.PutCriterion(criterion); });
    return encoder.Take();
}

HRESULT DecodeEffectivity(std::string_view bytes, Formula& formula)
{
    if (bytes.empty()) {
        formula.Clear();
        formula.AddConstant(true);
        return S_OK;
    }
    Decoder decoder(bytes, FormTag::Effectivity);
    decoder.ReadFormula(formula, [&] { return decoder.ReadCriterion(); });
    // Bytes left after the formula make this fail although the formula keeps what was read, so
    // only the status tells of success.
    return decoder.Finish();
}

} // namespace platform
