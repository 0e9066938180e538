#include "models/ModelSettings.h"

#include "curve/ColourVariation.h"
#include "curve/NumberText.h"
#include "models/ModelRow.h"

#include <algorithm>
#include <cmath>

namespace vyuneta {

int scrollValueFromText(const QString& text, ScrollRange range) {
    const double value = roundHalfEven(numberFromText(text));
    if (std::isnan(value))
        return range.minimum;
    return static_cast<int>(std::clamp(value, double(range.minimum), double(range.maximum)));
}

void applyModel(const ModelRow& model, PlotControls& controls) {
    controls.slider1 = scrollValueFromText(model.radiusA, fixedRadiusRange);
    controls.slider2 = scrollValueFromText(model.radiusB, rollingRadiusRange);
    controls.slider3 = scrollValueFromText(model.distanceC, penDistanceRange);
    controls.text4 = model.step;
    controls.text5 = model.scaleNumerator;
    controls.text6 = model.scaleDenominator;
    controls.text8 = model.cycleCount;
}

} // namespace vyuneta
