/*
 * Maps each Step to the fixed text stored in the state file's schritt field; every enumerator has
 * an entry, so stepText gives a non-empty text for each of them.
 */
#include "restore/Steps.h"

namespace restore {

namespace {

struct StepText
{
    Step step;
    const char *text;
};
constexpr StepText kSteps[] = {
    {Step::Load, "laden"},
    {Step::Check, "pruefen"},
    {Step::Swap, "tausch"},
    {Step::Code, "code"},
    {Step::Back, "zurueck"},
    {Step::Open, "offen"},
    {Step::Done, "fertig"},
    {Step::AccountMade, "konto"},
    {Step::LoadMiddle, "laden-mitte"},
    {Step::Reference, "referenz"},
    {Step::Checked, "geprueft"},
    {Step::RightsKept, "vor-tausch"},
    {Step::BeforeRename, "vor-umbenennen"},
    {Step::Swapped, "nach-tausch"},
    {Step::ReferenceMade, "referenz-da"},
};

} // namespace

QByteArray stepText(Step step)
{
    for (const StepText &s : kSteps)
        if (s.step == step)
            return s.text;
    return {};
}

bool beforeSwap(const QByteArray &step)
{
    // An empty step, as readState gives for an absent state file, counts as before the swap, just
    // like laden and pruefen.
    return step.isEmpty() || step == stepText(Step::Load) || step == stepText(Step::Check);
}

} // namespace restore
