/*
 * Evaluates the calculator's formulas from 16-bit integer inputs and the pi value 22/7, and reads
 * and describes the input texts. Every formula fixes the kind of each step: powers of an input are
 * taken in double precision by doublePower, and products with pi mostly use Variant arithmetic.
 * Constants such as 1/3 come from runtime::quotient followed by testFloatStatus. Sums, differences
 * and products of two inputs use the checked 16-bit operations, under the step names that a
 * window's records look up. integerValue and readingNote clear the floating-point status after
 * reading text, so a formula's status test sees only its own steps.
 */
#include "calc/formulas.h"

#include "runtime/floatstatus.h"
#include "runtime/numbers.h"

#include <optional>
#include <string>

// Every step below has a fixed order and a fixed kind (16-bit integer, double, or variant
// arithmetic); the printed results depend on both, so keep them as they are written.
namespace calc {

using runtime::checkedAdd;
using runtime::checkedMultiply;
using runtime::checkedSubtract;
using runtime::testFloatStatus;

namespace {

// Returns x squared or cubed in double precision, as the formulas take their powers.
double doublePower(Integer x, double exponent) {
    return runtime::power(static_cast<double>(x), exponent);
}

// Wraps an input so that the multiplication beside it is Variant arithmetic rather than integer
// arithmetic.
Variant integer(Integer value) {
    return Variant(value);
}

// 2 * pi * r * h, the side of a cylinder, multiplied left to right as variants.
Variant cylinderSide(const Variant &pi, Integer r, Integer h) {
    // Pi is multiplied by 2 first, then by r, then by h: with pi = 22/7, r = 7 and h = 10 this
    // gives 44/7, then about 44, then about 440.
    const Variant twoPi = pi * integer(2);
    const Variant twoPiR = twoPi * integer(r);
    return twoPiR * integer(h);
}

} // namespace

Variant piValue() {
    // 22.0 / 7.0 is about 3.142857; the status test follows at once, so the name it is given
    // points at this division.
    const double pi = runtime::quotient(22.0, 7.0);
    testFloatStatus("pi value");
    return Variant(pi);
}

std::optional<Integer> integerValue(std::string_view text) {
    // A number outside -32768..32767 comes back as nothing (40000 gives no value), and
    // integerInput turns that into the box's overflow error.
    const std::optional<Integer> value = runtime::roundToInteger(runtime::numberFromText(text));
    // Reading a text such as "1e400" may leave flags behind; they belong to no formula.
    runtime::clearFloatStatus();
    return value;
}

std::string readingNote(std::string_view text, Integer value) {
    // Blanks are trimmed first, so the comparisons below and the note's quoted text both use the
    // trimmed text.
    const std::string_view typed = runtime::trimBlanks(text);
    // A text with something after its number fails this test: "12abc", read as 12, gets "12abc was
    // read as 12".
    const bool wholeTextIsNumber = runtime::numberAtStart(typed) == typed;
    const bool readAsTyped = runtime::numberFromText(typed) == static_cast<double>(value);
    // Both reads above may leave status flags, and they are cleared here just as in integerValue.
    runtime::clearFloatStatus();
    if (wholeTextIsNumber && readAsTyped)
        return {};
    return std::string(typed) + " was read as " + runtime::numberText(value);
}

std::string formulaSentence(std::string_view formula) {
    std::string sentence(formula);
    // The search looks for the UTF-8 bytes of π, so "A = π × r²" becomes "A = π × r², with π =
    // 22/7" while "A = ½ × b × h" stays as it is.
    if (formula.find("π") != std::string_view::npos)
        sentence.append(", with ").append(piText);
    return sentence;
}

double triangleArea(Integer b, Integer h) {
    const double half = runtime::quotient(1.0, 2.0);
    // b and h become doubles when multiplied by half, so there is no 16-bit step: b = 3 and h = 5
    // give 1.5, then 7.5.
    const double area = (half * b) * h;
    testFloatStatus("triangle area");
    return area;
}

double circleArea(const Variant &pi, Integer r) {
    const double rSquared = doublePower(r, 2.0);
    const Variant area = pi * Variant(rSquared);
    return area.toDouble();
}

double ellipseArea(const Variant &pi, Integer a, Integer b) {
    const Variant piA = pi * integer(a);
    const Variant area = piA * integer(b);
    return area.toDouble();
}

double sphereSurface(const Variant &pi, Integer r) {
    const double rSquared = doublePower(r, 2.0);
    // The order is 4 × pi first, then × r²: r = 7 gives 88/7, then 88/7 × 49.0, which is about
    // 616.
    const Variant fourPi = integer(4) * pi;
    const Variant area = fourPi * Variant(rSquared);
    return area.toDouble();
}

double cylinderSidesOpenSurface(const Variant &pi, Integer r, Integer h) {
    return cylinderSide(pi, r, h).toDouble();
}

double cylinderOneSideOpenSurface(const Variant &pi, Integer r, Integer h) {
    const double rSquared = doublePower(r, 2.0);
    const Variant base = pi * Variant(rSquared);
    const Variant side = cylinderSide(pi, r, h);
    // The base is counted once here and twice in cylinderSidesClosedSurface; both formulas add the
    // base before the side.
    const Variant area = base + side;
    return area.toDouble();
}

double cylinderSidesClosedSurface(const Variant &pi, Integer r, Integer h) {
    const double rSquared = doublePower(r, 2.0);
    const Variant bases = (integer(2) * pi) * Variant(rSquared);
    const Variant side = cylinderSide(pi, r, h);
    const Variant area = bases + side;
    return area.toDouble();
}

Variant torusSurface(const Variant &pi, Integer r1, Integer r2) {
    // Both squares and their difference are doubles, so no 16-bit step can overflow here; the
    // difference is negative when r1 exceeds r2.
    const double r2Squared = doublePower(r2, 2.0);
    const double r1Squared = doublePower(r1, 2.0);
    const double difference = r2Squared - r1Squared;
    testFloatStatus("torus surface difference");
    // This formula returns the Variant itself, and it squares pi with runtime::power rather than
    // by a multiplication.
    const Variant piSquared = runtime::power(pi, integer(2));
    return piSquared * Variant(difference);
}

double sphereVolume(const Variant &pi, Integer r) {
    const double fourThirds = runtime::quotient(4.0, 3.0);
    testFloatStatus("constant 4/3");
    const double rCubed = doublePower(r, 3.0);
    const Variant fourThirdsPi = Variant(fourThirds) * pi;
    const Variant volume = fourThirdsPi * Variant(rCubed);
    return volume.toDouble();
}

double pyramidVolume(Integer baseArea, Integer height) {
    // One third of the product of the two inputs; the product is a 16-bit integer.
    const double third = runtime::quotient(1.0, 3.0);
    testFloatStatus("constant 1/3");
    // An overflow of this 16-bit product, such as 200 × 200 = 40000, is reported under the step
    // name "product", which is the name a window's CheckedStep records look up.
    const Integer product = checkedMultiply(baseArea, height, runtime::Step{"product"});
    return third * static_cast<double>(product);
}

double ellipsoidVolume(const Variant &pi, Integer a, Integer b, Integer c) {
    const double fourThirds = runtime::quotient(4.0, 3.0);
    // Pi is taken here as a plain double and every factor is a double step, so one status test
    // after the last multiplication covers the whole chain.
    double volume = fourThirds * pi.toDouble();
    volume = volume * a;
    volume = volume * b;
    volume = volume * c;
    testFloatStatus("ellipsoid volume");
    return volume;
}

double cylinderVolume(const Variant &pi, Integer r, Integer h) {
    const double rSquared = doublePower(r, 2.0);
    const Variant base = pi * Variant(rSquared);
    const Variant volume = base * integer(h);
    return volume.toDouble();
}

double coneVolume(const Variant &pi, Integer r, Integer h) {
    const double third = runtime::quotient(1.0, 3.0);
    testFloatStatus("constant 1/3");
    const double rSquared = doublePower(r, 2.0);
    const Variant base = pi * Variant(rSquared);
    const Variant cylinder = base * integer(h);
    // One third is applied last, to the cylinder volume: r = 7 and h = 3 give about 154 × 3 = 462,
    // then 154.
    const Variant volume = Variant(third) * cylinder;
    return volume.toDouble();
}

double torusVolume(const Variant &pi, Integer r1, Integer r2) {
    const double quarter = runtime::quotient(1.0, 4.0);
    testFloatStatus("constant 1/4");
    // Only the sum and the difference are 16-bit steps, and the difference is squared as a double.
    // r1 = 5 and r2 = 3 give a sum of 8, a difference of 2 and a square of 4.0, so the volume is ¼
    // × π² × 8 × 4 = 8π², about 79.0.
    const Integer sum = checkedAdd(r1, r2, runtime::Step{"sum"});
    const Integer difference = checkedSubtract(r1, r2, runtime::Step{"difference"});
    const double differenceSquared = doublePower(difference, 2.0);
    const Variant piSquared = runtime::power(pi, integer(2));
    const Variant quarterPiSquared = Variant(quarter) * piSquared;
    const Variant timesSum = quarterPiSquared * integer(sum);
    const Variant volume = timesSum * Variant(differenceSquared);
    return volume.toDouble();
}

} // namespace calc
