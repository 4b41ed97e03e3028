#pragma once

#include "core/Filter.h"
#include "identity/Identifiers.h"
#include "system/Time.h"

#include <optional>
#include <vector>

/// Writes expressions over the objects of a repository and compiles them:
///
///     const Expression wanted = (Option(colour, red) && Units(bike, 1, 50)) || !Change(recall);
///     const LinkedForm stored = CompileLinked({{CfgDomain_ConfigChange, wanted}});
///
/// A mistake of the author, such as a null identifier, throws std::invalid_argument. Where the solver meets its limit
/// in deciding a selection, or develop of one is refused, std::runtime_error is thrown, and its message names the
/// bound that was met.
namespace platform::authoring {

using SeriesKind = PLMCfgEeSerialVar::SerialExternalType;
using PublicationStatus = PLMCfgEePredefEff::PublicationStatus;

/// The value of A_Y_Expression (or, as text, of A_MasterExpression), with the objects that its holder must link, each
/// list in its order.
struct LinkedForm {
    ZAVBinary bytes;
    std::vector<ZAVPLMID> models;
    std::vector<ZAVPLMID> criteria; ///< options, product states, manufacturing plans, milestones and whole tracks
    std::vector<ZAVPLMID> impactingCriteria;
    std::vector<ZAVPLMID> inheritedEffectivities;
    std::vector<ZAVPLMID> inheritedModels;
};

/// Made by the functions and operators below. To grow a long one in a loop, write `e = std::move(e) || more`.
struct Expression {
    struct Link {
        std::vector<ZAVPLMID> LinkedForm::*list;
        ZAVPLMID target;
    };

    Formula formula = Formula::Constant(true);
    std::vector<Link> links;
};

Expression operator!(Expression operand);
Expression operator&&(Expression left, const Expression& right);
Expression operator||(Expression left, const Expression& right);

Expression True();
Expression False();

/// An option of a single-selection or of a multiple-selection feature. A linked form learns the selection type from the
/// feature when it is read. The model, if given, joins the form's models.
Expression Option(const ZAVPLMID& feature, const ZAVPLMID& option, const ZAVPLMID& model = {});
Expression MultipleOption(const ZAVPLMID& feature, const ZAVPLMID& option, const ZAVPLMID& model = {});

/// A product state, a manufacturing plan or a milestone. Only the self-contained forms need its place: the sequence
/// number in a plain series, the tree index in one that branches and on a track.
struct SeriesValue {
    /// The open end of a range.
    SeriesValue() = default;
    SeriesValue(ZAVPLMID value) : id(std::move(value)) {}
    SeriesValue(ZAVPLMID value, unsigned sequenceNumber) : id(std::move(value)), index({sequenceNumber}) {}
    SeriesValue(ZAVPLMID value, std::string_view treeIndex);

    ZAVPLMID id;
    PLMCfgInTreeEvalIndex index;
};

/// Ranges include their ends; `{}` is an open end. A linked form learns whether a series branches when it is read.
Expression Range(const ZAVPLMID& model, SeriesKind kind, const SeriesValue& from, const SeriesValue& to);
Expression Value(const ZAVPLMID& model, SeriesKind kind, const SeriesValue& value);
Expression Milestones(const ZAVPLMID& model, const ZAVPLMID& track, const SeriesValue& from, const SeriesValue& to);
Expression Units(const ZAVPLMID& model, std::optional<std::int64_t> from, std::optional<std::int64_t> to);
Expression Dates(std::optional<ZAVTime> from, std::optional<ZAVTime> to);

/// An applicability (not the change that owns it) or a change action. Only the self-contained forms need its status and
/// where it applies.
Expression Change(const ZAVPLMID& change, PublicationStatus status = PublicationStatus::Unpublished,
                  const std::optional<Expression>& applicability = {});
/// Another instance's effectivity. The model, if given, joins the form's inherited models. A self-contained form holds
/// the expression, if given, in the place of the reference.
Expression Inherited(const ZAVPLMID& effectivity, const ZAVPLMID& model = {},
                     const std::optional<Expression>& expression = {});

struct DomainExpression {
    ZAVCfgDiversityDomain domain;
    Expression expression;
};

/// For an effectivity. Without any domain the bytes are empty.
LinkedForm CompileLinked(const std::vector<DomainExpression>& expressions);
/// For an applicability or a change action.
LinkedForm CompileLinkedChange(const std::vector<DomainExpression>& expressions);

/// The self-contained compiled effectivity form, which the comparisons and the expression handler take.
ZAVBinary CompileEffectivity(const Expression& expression);

/// What a filter selects in one model; with the null identifier, in none in particular.
struct Selection {
    ZAVPLMID model;
    Expression criteria;
    ZAVCfgDiversityDomain domain = CfgDomain_ConfigChange;
};

ZAVBinary CompileFilter(const std::vector<Selection>& selections);

/// Where `parent`, a single criterion, is selected, `selection` is selected in the child model.
struct Rule {
    Expression parent;
    ZAVPLMID child;
    Expression selection;
};

/// The repository keeps a composition binary as the text that ConvertBinaryToString gives.
ZAVBinary CompileComposition(const std::vector<Rule>& rules);

/// Reads back what a compiled filter selects in one domain.
class FilterReader {
public:
    /// Throws for bytes that are no compiled filter.
    explicit FilterReader(const ZAVBinary& filter, ZAVCfgDiversityDomain domain = CfgDomain_ConfigChange);

    /// The models in which something is selected, in the order in which the filter came to name them.
    std::vector<PhysicalId> Models() const;
    /// The options and the ends of ranges that the model's selection names without negation, each once.
    std::vector<PhysicalId> Selected(const ZAVPLMID& model) const;
    /// Whether the model has a selection, and it means the same as the expression.
    bool SelectsExactly(const ZAVPLMID& model, const Expression& expression) const;

private:
    PLMCfgFltDomainFilter::ModelCriteria m_criteria;
};

} // namespace platform::authoring
