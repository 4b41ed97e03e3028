/*
 * Gives tests of the core a context filled with one object of each kind, and expressions that
 * refer to those objects by identifier. Expressions are compiled to a linked form, whose
 * identifiers are resolved against the context, and parsed back into expression objects or written
 * as XML. An object must therefore be in the context before an expression that names it is read.
 */
#pragma once

#include "core/BinaryExpression.h"
#include "core/Comparison.h"
#include "core/Conversions.h"
#include "core/ExpressionContext.h"
#include "core/XmlWriter.h"
#include "core/host/Authoring.h"
#include "identity/Schema.h"
#include "identity/host/Dictionary.h"
#include "system/Out.h"

#include <gmock/gmock.h>

namespace core_test {

using namespace platform::authoring;
using Series = PLMCfgEeSerialVar;
using Status = PublicationStatus;
using View = PLMCfgExpressionView;

inline PLMCfgInGuid KeyOf(const ZAVPLMID& id)
{
    return id.Target().physicalId.bytes;
}

/// The core never looks at the type of an identifier.
inline ZAVPLMID NewId()
{
    // Shared by all callers in the process, so identifiers stay distinct across fixtures and
    // tests; the increment comes before the copy, so the first one carries 1.
    static std::uint64_t count = 0;
    ZAVPLMID_Simple id{.type = &platform::Dictionary::Get().At(entity_Model)};
    std::memcpy(id.physicalId.bytes.data(), &++count, sizeof count);
    return ZAVPLMID(id);
}

/// Whether two expressions mean the same.
inline bool Equal(const Expression& left, const Expression& right, View view = View::Source)
{
    // Only the left side is taken in the given view; the right side is always taken as Source.
    ZAVListValZAVBoolean results;
    EXPECT_EQ(ZAVCfgExpressionComparisonServices::IsEqual(CompileEffectivity(left), {CompileEffectivity(right)}, view,
                                                          View::Source, results),
              S_OK);
    // These lists count from 1, so this is the answer for the only expression compared.
    return results[1] != 0;
}

/// A context with one of each kind of object.
class Core : public testing::Test {
protected:
    Core()
    {
        // Link later fetches this date from the context.
        context.ActivateDate();
        for (const auto& [id, name] : {std::pair(bike, "Bike"), std::pair(trike, "Trike")}) {
            // The model has to be added before Get can find it to enable its series.
            context.AddModelDico(std::make_unique<PLMCfgEeModelDico>(name, KeyOf(id)));
            Get<PLMCfgEeModelDico>(id).enableEvolutionSeries(Series::Unit);
        }
        context.AddConfigFeature(std::make_unique<PLMCfgEeSelectionVar>("Colour", KeyOf(colour)));
        context.AddConfigFeature(std::make_unique<PLMCfgEeCategory>("Extras", KeyOf(extras)));
        // Options come after their features, since each is attached to the feature object that Get
        // returns.
        context.AddConfigFeatureOption("Red", KeyOf(red), Get(colour));
        context.AddConfigFeatureOption("Blue", KeyOf(blue), Get(colour));
        context.AddConfigFeatureOption("Bell", KeyOf(bell), Get(extras));

        const auto& model = Get<PLMCfgEeModelDico>(bike);
        context.AddRevision(model, Series::ProductState, KeyOf(state.id), "S1", "A", 1);
        context.AddRevision(model, Series::TreeManufacturingPlan, KeyOf(plan.id), "P1", "B", plan.index);
        context.AddMilestonesTrack(model, KeyOf(track), "Launch", "Design");
        // The track added just above is looked up here, so these two calls cannot be swapped.
        context.AddMilestone(Get<PLMCfgEeMilestonesVar>(track), KeyOf(milestone.id), "M1", milestone.index);
    }

    // The identifier must belong to an object already in the context and of type T: the result of
    // the cast is dereferenced without a check.
    template <class T = PLMCfgEeDicoObject>
    T& Get(const ZAVPLMID& id)
    {
        return *platform::Cast<T>(context.GetEEObject(KeyOf(id)));
    }

    ZAVPLMID AddChange(const char* name, Status status, const std::optional<Expression>& applicability = {})
    {
        ZAVPLMID id = NewId();
        context.AddChangeRef(std::make_unique<PLMCfgEePredefEff>(name, KeyOf(id), status,
                                                                 PLMCfgEePredefEff::OperationHandlerType::Change));
        // Define looks the change up by its identifier, so it has to follow AddChangeRef.
        Define(id, applicability);
        return id;
    }

    ZAVPLMID AddEffectivity(const char* name, const std::optional<Expression>& expression = {})
    {
        ZAVPLMID id = NewId();
        context.AddInheritedEff(std::make_unique<PLMCfgEeBasicEff>(name, KeyOf(id)));
        Define(id, expression);
        return id;
    }

    // Sets the expression of an effectivity or change already in the context; without an
    // expression it sets null. Everything the expression names must be in the context too, as Read
    // resolves it.
    void Define(const ZAVPLMID& reference, const std::optional<Expression>& expression)
    {
        Get<PLMCfgEeEffectivity>(reference).setExpr(expression ? Read(*expression) : nullptr);
    }

    // Rebuilds the parser's input from a compiled form: the bytes are converted, and each listed
    // identifier is replaced by a pointer to the context's own object, in list order.
    std::unique_ptr<PLMCfgBinaryExprData> Link(const LinkedForm& form)
    {
        using Data = PLMCfgBinaryExprData;
        auto data = std::make_unique<Data>();
        data->m_pCompiledBuffer = ZAVCfgTypesConversionServices::ConvertBinary(form.bytes);
        // Pairs each identifier list with the method that receives it. The pairs must share one
        // type, so a further list needs an adder with the same signature.
        for (const auto& [list, add] :
             {std::pair(&form.models, &Data::addCriteriaEeModel), std::pair(&form.criteria, &Data::addExprCriteria),
              std::pair(&form.impactingCriteria, &Data::addExprImpactingCriteria),
              std::pair(&form.inheritedEffectivities, &Data::addInheritedEffectivity)}) {
            for (const ZAVPLMID& id : *list) {
                (*data.*add)(&Get(id));
            }
        }
        // The date is not in any of the four lists; the context supplies it through the reference
        // parameter.
        const PLMCfgEeDateVar* date = nullptr;
        context.GetDate(date);
        data->addVolatileCriteria(date);
        return data;
    }

    /// Through the linked form and back.
    std::unique_ptr<PLMCfgEeExpression> Read(const Expression& expression)
    {
        std::unique_ptr<PLMCfgDomainExpressions> domains;
        EXPECT_EQ(
            PLMCfgBinaryExprParser::Read(*Link(CompileLinked({{CfgDomain_KPR, expression}})), platform::Out(domains)),
            S_OK);
        // The expression was compiled under this one domain, so it is removed under the same key,
        // which hands its ownership to the caller.
        return domains->Remove(CfgDomain_KPR);
    }

    static std::string Xml(const PLMCfgEeExpression& expression)
    {
        ZAVUnicodeString xml;
        PLMCfgXMLV2ExpressionData data;
        EXPECT_EQ(ZAVCfgXMLExprParser::Write(expression, PLMCfgXMLV2ModelerContextImpl(), xml, data, false), S_OK);
        return xml.ConvertToChar();
    }

    // Goes through Read first, so the XML comes from the parsed expression and not from the one
    // the test built.
    std::string Xml(const Expression& expression) { return Xml(*Read(expression)); }

    // Joins criteria of every kind the fixture sets up, with closed and open-ended ranges, a
    // negation and an Or. Each call adds another change and effectivity to the context, under new
    // identifiers.
    Expression EveryKind()
    {
        // The change in the context gets no expression of its own; Blue below is carried by the
        // expression alone.
        const ZAVPLMID change = AddChange("ECA-1", Status::Officialized);
        return Red && Bell && Value(bike, Series::ProductState, state) &&
               Range(bike, Series::TreeManufacturingPlan, plan, {}) && Units(bike, 1, 50) &&
               Milestones(bike, track, milestone, {}) && Dates({}, ZAVTime(86400)) &&
               (!Change(change, Status::Officialized, Blue) || Inherited(AddEffectivity("Frame.1")));
    }

    PLMCfgEeExpressionContext context;
    // Members are initialised in the order of declaration: the identifiers must stay above the
    // expressions built from them. All are ready before the constructor's body registers them.
    const ZAVPLMID bike = NewId(), trike = NewId(), track = NewId();
    const ZAVPLMID colour = NewId(), red = NewId(), blue = NewId(), extras = NewId(), bell = NewId();
    const SeriesValue state{NewId(), 1}, plan{NewId(), "2.1"}, milestone{NewId(), "1"};
    const Expression Red = Option(colour, red), Blue = Option(colour, blue), Bell = MultipleOption(extras, bell);
};

} // namespace core_test
