/*
 * Lists every CLBlast routine the tests drive and answers lookups over that list. Each entry ties
 * together a routine's C function in CLBlast, its JNI entry point and its parameter names in call
 * order. allRoutines builds the list once, on first use, and every other lookup reads that one
 * copy, so the references and pointers it hands out stay valid. javaSignature turns a routine's
 * parameter kinds into a JNI method descriptor, so that callThroughJava can find the matching
 * static method on the class clblastClass returns and invoke it with one jvalue per parameter.
 * hasParameter and routineNamed let tests pick routines by parameter name or by routine name.
 */
#include "Routines.h"

#include "TestJvm.h"

#include "org_zelk_blast_CLBlast.h"

#include <algorithm>
#include <stdexcept>

namespace
{
// Maps one parameter kind to the JNI type descriptor that javaSignature concatenates. Each mapping
// must agree with two things: the Java declaration of the native method, because GetStaticMethodID
// matches the whole descriptor exactly; and the jvalue member that the argument builders fill for
// that kind, because CallStaticIntMethodA reads each slot by the descriptor's type.
const char* javaDescriptor(ParameterKind kind)
{
    // The switch has no default, so a compiler that warns on unhandled enumerators flags a new
    // kind that was added without a descriptor.
    switch (kind)
    {
    case ParameterKind::Enumeration: return "I";
    // J is the 64-bit jlong, read from jvalue.j. Sizes, offsets, increments and leading dimensions
    // all take this slot; the second parameter of a call built by zeroHandleArguments carries 1000
    // + 2 = 1002.
    case ParameterKind::Size: return "J";
    // F is read from jvalue.f. zeroHandleArguments stores 0.25 times the ordinal there, so a float
    // in third position carries 0.75, which float represents exactly.
    case ParameterKind::Float: return "F";
    // D is read from jvalue.d. A double in fourth position carries 0.125 * 4 = 0.5 from
    // zeroHandleArguments.
    case ParameterKind::Double: return "D";
    // A complex float scalar crosses into Java as a float[]. callDirectlyWithSameHandles reads
    // element 0 as the real part and element 1 as the imaginary part through at(), so an array
    // shorter than two elements throws there.
    case ParameterKind::ComplexFloat: return "[F";
    // Same layout in double precision. For a seventh parameter, zeroHandleArguments builds {1.5 +
    // 7, -0.5 - 7} = {8.5, -7.5}.
    case ParameterKind::ComplexDouble: return "[D";
    // An object descriptor is the slash-separated class name wrapped in L and ;. These names match
    // the classes newHandleObject instantiates in the argument builder, such as "org/zelk/cl_mem",
    // so the objects passed are of the exact type the method declares.
    case ParameterKind::Buffer: return "Lorg/zelk/cl_mem;";
    case ParameterKind::Queue: return "Lorg/zelk/cl_command_queue;";
    // The event is the one reference the helpers never check for null. Its descriptor is still a
    // plain object type, so a null event goes through the Java call as a null reference.
    case ParameterKind::Event: return "Lorg/zelk/cl_event;";
    // In the table below, only CLBlastFillCache names a device, and it takes no other parameter.
    case ParameterKind::Device: return "Lorg/zelk/cl_device_id;";
    }
    // Reached only for a value outside the listed enumerators. "?" is not a valid descriptor
    // piece, so the resulting signature matches no method and callThroughJava throws instead of
    // calling something unintended.
    return "?";
}

// Builds the table. Each makeRoutine call takes four things: the name that the log line prints
// after "Executing "; the CLBlast C function that callDirect reaches; the JNI function that
// callExported reaches; and the parameter names, separated by spaces. logFormatByRule pairs
// parameters[i] with kinds[i], so the two lists run in step, and each name is written before its
// "=". A misspelt name therefore surfaces as a mismatch in the expected log line, not as a build
// error. The S, D, C and Z variants of one operation list the same names.
std::vector<Routine> buildRoutines()
{
    // The order of entries is the order allRoutines yields, so it is also the order
    // routinesWithEvent collects and any test iterating the table visits. Every entry but the last
    // two ends with queue and event. CLBlastClearCache lists no names and CLBlastFillCache only
    // device, which is why hasParameter("event") separates the two cache controls from the rest.
    return {
        makeRoutine("CLBlastSgemm", CLBlastSgemm, Java_org_zelk_blast_CLBlast_CLBlastSgemmNative,
                    "layout a_transpose b_transpose m n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastDgemm", CLBlastDgemm, Java_org_zelk_blast_CLBlast_CLBlastDgemmNative,
                    "layout a_transpose b_transpose m n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastCgemm", CLBlastCgemm, Java_org_zelk_blast_CLBlast_CLBlastCgemmNative,
                    "layout a_transpose b_transpose m n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastZgemm", CLBlastZgemm, Java_org_zelk_blast_CLBlast_CLBlastZgemmNative,
                    "layout a_transpose b_transpose m n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastSsymm", CLBlastSsymm, Java_org_zelk_blast_CLBlast_CLBlastSsymmNative,
                    "layout side triangle m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastDsymm", CLBlastDsymm, Java_org_zelk_blast_CLBlast_CLBlastDsymmNative,
                    "layout side triangle m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastCsymm", CLBlastCsymm, Java_org_zelk_blast_CLBlast_CLBlastCsymmNative,
                    "layout side triangle m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastZsymm", CLBlastZsymm, Java_org_zelk_blast_CLBlast_CLBlastZsymmNative,
                    "layout side triangle m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastChemm", CLBlastChemm, Java_org_zelk_blast_CLBlast_CLBlastChemmNative,
                    "layout side triangle m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastZhemm", CLBlastZhemm, Java_org_zelk_blast_CLBlast_CLBlastZhemmNative,
                    "layout side triangle m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastSrotg", CLBlastSrotg, Java_org_zelk_blast_CLBlast_CLBlastSrotgNative,
                    "sa_buffer sa_offset sb_buffer sb_offset sc_buffer sc_offset ss_buffer ss_offset queue event"),
        makeRoutine("CLBlastDrotg", CLBlastDrotg, Java_org_zelk_blast_CLBlast_CLBlastDrotgNative,
                    "sa_buffer sa_offset sb_buffer sb_offset sc_buffer sc_offset ss_buffer ss_offset queue event"),
        makeRoutine("CLBlastSrotmg", CLBlastSrotmg, Java_org_zelk_blast_CLBlast_CLBlastSrotmgNative,
                    "sd1_buffer sd1_offset sd2_buffer sd2_offset sx1_buffer sx1_offset sy1_buffer sy1_offset sparam_buffer sparam_offset queue event"),
        makeRoutine("CLBlastDrotmg", CLBlastDrotmg, Java_org_zelk_blast_CLBlast_CLBlastDrotmgNative,
                    "sd1_buffer sd1_offset sd2_buffer sd2_offset sx1_buffer sx1_offset sy1_buffer sy1_offset sparam_buffer sparam_offset queue event"),
        makeRoutine("CLBlastSrot", CLBlastSrot, Java_org_zelk_blast_CLBlast_CLBlastSrotNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc cos sin queue event"),
        makeRoutine("CLBlastDrot", CLBlastDrot, Java_org_zelk_blast_CLBlast_CLBlastDrotNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc cos sin queue event"),
        makeRoutine("CLBlastSrotm", CLBlastSrotm, Java_org_zelk_blast_CLBlast_CLBlastSrotmNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc sparam_buffer sparam_offset queue event"),
        makeRoutine("CLBlastDrotm", CLBlastDrotm, Java_org_zelk_blast_CLBlast_CLBlastDrotmNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc sparam_buffer sparam_offset queue event"),
        makeRoutine("CLBlastSswap", CLBlastSswap, Java_org_zelk_blast_CLBlast_CLBlastSswapNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastDswap", CLBlastDswap, Java_org_zelk_blast_CLBlast_CLBlastDswapNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastCswap", CLBlastCswap, Java_org_zelk_blast_CLBlast_CLBlastCswapNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZswap", CLBlastZswap, Java_org_zelk_blast_CLBlast_CLBlastZswapNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastSscal", CLBlastSscal, Java_org_zelk_blast_CLBlast_CLBlastSscalNative,
                    "n alpha x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDscal", CLBlastDscal, Java_org_zelk_blast_CLBlast_CLBlastDscalNative,
                    "n alpha x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastCscal", CLBlastCscal, Java_org_zelk_blast_CLBlast_CLBlastCscalNative,
                    "n alpha x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastZscal", CLBlastZscal, Java_org_zelk_blast_CLBlast_CLBlastZscalNative,
                    "n alpha x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastScopy", CLBlastScopy, Java_org_zelk_blast_CLBlast_CLBlastScopyNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastDcopy", CLBlastDcopy, Java_org_zelk_blast_CLBlast_CLBlastDcopyNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastCcopy", CLBlastCcopy, Java_org_zelk_blast_CLBlast_CLBlastCcopyNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZcopy", CLBlastZcopy, Java_org_zelk_blast_CLBlast_CLBlastZcopyNative,
                    "n x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastSaxpy", CLBlastSaxpy, Java_org_zelk_blast_CLBlast_CLBlastSaxpyNative,
                    "n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastDaxpy", CLBlastDaxpy, Java_org_zelk_blast_CLBlast_CLBlastDaxpyNative,
                    "n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastCaxpy", CLBlastCaxpy, Java_org_zelk_blast_CLBlast_CLBlastCaxpyNative,
                    "n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZaxpy", CLBlastZaxpy, Java_org_zelk_blast_CLBlast_CLBlastZaxpyNative,
                    "n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastSdot", CLBlastSdot, Java_org_zelk_blast_CLBlast_CLBlastSdotNative,
                    "n dot_buffer dot_offset x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastDdot", CLBlastDdot, Java_org_zelk_blast_CLBlast_CLBlastDdotNative,
                    "n dot_buffer dot_offset x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastCdotu", CLBlastCdotu, Java_org_zelk_blast_CLBlast_CLBlastCdotuNative,
                    "n dot_buffer dot_offset x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZdotu", CLBlastZdotu, Java_org_zelk_blast_CLBlast_CLBlastZdotuNative,
                    "n dot_buffer dot_offset x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastCdotc", CLBlastCdotc, Java_org_zelk_blast_CLBlast_CLBlastCdotcNative,
                    "n dot_buffer dot_offset x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZdotc", CLBlastZdotc, Java_org_zelk_blast_CLBlast_CLBlastZdotcNative,
                    "n dot_buffer dot_offset x_buffer x_offset x_inc y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastSnrm2", CLBlastSnrm2, Java_org_zelk_blast_CLBlast_CLBlastSnrm2Native,
                    "n nrm2_buffer nrm2_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDnrm2", CLBlastDnrm2, Java_org_zelk_blast_CLBlast_CLBlastDnrm2Native,
                    "n nrm2_buffer nrm2_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastScnrm2", CLBlastScnrm2, Java_org_zelk_blast_CLBlast_CLBlastScnrm2Native,
                    "n nrm2_buffer nrm2_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDznrm2", CLBlastDznrm2, Java_org_zelk_blast_CLBlast_CLBlastDznrm2Native,
                    "n nrm2_buffer nrm2_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastSasum", CLBlastSasum, Java_org_zelk_blast_CLBlast_CLBlastSasumNative,
                    "n asum_buffer asum_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDasum", CLBlastDasum, Java_org_zelk_blast_CLBlast_CLBlastDasumNative,
                    "n asum_buffer asum_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastScasum", CLBlastScasum, Java_org_zelk_blast_CLBlast_CLBlastScasumNative,
                    "n asum_buffer asum_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDzasum", CLBlastDzasum, Java_org_zelk_blast_CLBlast_CLBlastDzasumNative,
                    "n asum_buffer asum_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastSsum", CLBlastSsum, Java_org_zelk_blast_CLBlast_CLBlastSsumNative,
                    "n sum_buffer sum_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDsum", CLBlastDsum, Java_org_zelk_blast_CLBlast_CLBlastDsumNative,
                    "n sum_buffer sum_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastScsum", CLBlastScsum, Java_org_zelk_blast_CLBlast_CLBlastScsumNative,
                    "n sum_buffer sum_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDzsum", CLBlastDzsum, Java_org_zelk_blast_CLBlast_CLBlastDzsumNative,
                    "n sum_buffer sum_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiSamax", CLBlastiSamax, Java_org_zelk_blast_CLBlast_CLBlastiSamaxNative,
                    "n imax_buffer imax_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiDamax", CLBlastiDamax, Java_org_zelk_blast_CLBlast_CLBlastiDamaxNative,
                    "n imax_buffer imax_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiCamax", CLBlastiCamax, Java_org_zelk_blast_CLBlast_CLBlastiCamaxNative,
                    "n imax_buffer imax_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiZamax", CLBlastiZamax, Java_org_zelk_blast_CLBlast_CLBlastiZamaxNative,
                    "n imax_buffer imax_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiSmax", CLBlastiSmax, Java_org_zelk_blast_CLBlast_CLBlastiSmaxNative,
                    "n imax_buffer imax_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiDmax", CLBlastiDmax, Java_org_zelk_blast_CLBlast_CLBlastiDmaxNative,
                    "n imax_buffer imax_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiCmax", CLBlastiCmax, Java_org_zelk_blast_CLBlast_CLBlastiCmaxNative,
                    "n imax_buffer imax_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiZmax", CLBlastiZmax, Java_org_zelk_blast_CLBlast_CLBlastiZmaxNative,
                    "n imax_buffer imax_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiSmin", CLBlastiSmin, Java_org_zelk_blast_CLBlast_CLBlastiSminNative,
                    "n imin_buffer imin_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiDmin", CLBlastiDmin, Java_org_zelk_blast_CLBlast_CLBlastiDminNative,
                    "n imin_buffer imin_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiCmin", CLBlastiCmin, Java_org_zelk_blast_CLBlast_CLBlastiCminNative,
                    "n imin_buffer imin_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastiZmin", CLBlastiZmin, Java_org_zelk_blast_CLBlast_CLBlastiZminNative,
                    "n imin_buffer imin_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastSgemv", CLBlastSgemv, Java_org_zelk_blast_CLBlast_CLBlastSgemvNative,
                    "layout a_transpose m n alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastDgemv", CLBlastDgemv, Java_org_zelk_blast_CLBlast_CLBlastDgemvNative,
                    "layout a_transpose m n alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastCgemv", CLBlastCgemv, Java_org_zelk_blast_CLBlast_CLBlastCgemvNative,
                    "layout a_transpose m n alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZgemv", CLBlastZgemv, Java_org_zelk_blast_CLBlast_CLBlastZgemvNative,
                    "layout a_transpose m n alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastSgbmv", CLBlastSgbmv, Java_org_zelk_blast_CLBlast_CLBlastSgbmvNative,
                    "layout a_transpose m n kl ku alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastDgbmv", CLBlastDgbmv, Java_org_zelk_blast_CLBlast_CLBlastDgbmvNative,
                    "layout a_transpose m n kl ku alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastCgbmv", CLBlastCgbmv, Java_org_zelk_blast_CLBlast_CLBlastCgbmvNative,
                    "layout a_transpose m n kl ku alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZgbmv", CLBlastZgbmv, Java_org_zelk_blast_CLBlast_CLBlastZgbmvNative,
                    "layout a_transpose m n kl ku alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastChemv", CLBlastChemv, Java_org_zelk_blast_CLBlast_CLBlastChemvNative,
                    "layout triangle n alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZhemv", CLBlastZhemv, Java_org_zelk_blast_CLBlast_CLBlastZhemvNative,
                    "layout triangle n alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastChbmv", CLBlastChbmv, Java_org_zelk_blast_CLBlast_CLBlastChbmvNative,
                    "layout triangle n k alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZhbmv", CLBlastZhbmv, Java_org_zelk_blast_CLBlast_CLBlastZhbmvNative,
                    "layout triangle n k alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastChpmv", CLBlastChpmv, Java_org_zelk_blast_CLBlast_CLBlastChpmvNative,
                    "layout triangle n alpha ap_buffer ap_offset x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastZhpmv", CLBlastZhpmv, Java_org_zelk_blast_CLBlast_CLBlastZhpmvNative,
                    "layout triangle n alpha ap_buffer ap_offset x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastSsymv", CLBlastSsymv, Java_org_zelk_blast_CLBlast_CLBlastSsymvNative,
                    "layout triangle n alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastDsymv", CLBlastDsymv, Java_org_zelk_blast_CLBlast_CLBlastDsymvNative,
                    "layout triangle n alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastSsbmv", CLBlastSsbmv, Java_org_zelk_blast_CLBlast_CLBlastSsbmvNative,
                    "layout triangle n k alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastDsbmv", CLBlastDsbmv, Java_org_zelk_blast_CLBlast_CLBlastDsbmvNative,
                    "layout triangle n k alpha a_buffer a_offset a_ld x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastSspmv", CLBlastSspmv, Java_org_zelk_blast_CLBlast_CLBlastSspmvNative,
                    "layout triangle n alpha ap_buffer ap_offset x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastDspmv", CLBlastDspmv, Java_org_zelk_blast_CLBlast_CLBlastDspmvNative,
                    "layout triangle n alpha ap_buffer ap_offset x_buffer x_offset x_inc beta y_buffer y_offset y_inc queue event"),
        makeRoutine("CLBlastStrmv", CLBlastStrmv, Java_org_zelk_blast_CLBlast_CLBlastStrmvNative,
                    "layout triangle a_transpose diagonal n a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDtrmv", CLBlastDtrmv, Java_org_zelk_blast_CLBlast_CLBlastDtrmvNative,
                    "layout triangle a_transpose diagonal n a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastCtrmv", CLBlastCtrmv, Java_org_zelk_blast_CLBlast_CLBlastCtrmvNative,
                    "layout triangle a_transpose diagonal n a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastZtrmv", CLBlastZtrmv, Java_org_zelk_blast_CLBlast_CLBlastZtrmvNative,
                    "layout triangle a_transpose diagonal n a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastStbmv", CLBlastStbmv, Java_org_zelk_blast_CLBlast_CLBlastStbmvNative,
                    "layout triangle a_transpose diagonal n k a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDtbmv", CLBlastDtbmv, Java_org_zelk_blast_CLBlast_CLBlastDtbmvNative,
                    "layout triangle a_transpose diagonal n k a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastCtbmv", CLBlastCtbmv, Java_org_zelk_blast_CLBlast_CLBlastCtbmvNative,
                    "layout triangle a_transpose diagonal n k a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastZtbmv", CLBlastZtbmv, Java_org_zelk_blast_CLBlast_CLBlastZtbmvNative,
                    "layout triangle a_transpose diagonal n k a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastStpmv", CLBlastStpmv, Java_org_zelk_blast_CLBlast_CLBlastStpmvNative,
                    "layout triangle a_transpose diagonal n ap_buffer ap_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDtpmv", CLBlastDtpmv, Java_org_zelk_blast_CLBlast_CLBlastDtpmvNative,
                    "layout triangle a_transpose diagonal n ap_buffer ap_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastCtpmv", CLBlastCtpmv, Java_org_zelk_blast_CLBlast_CLBlastCtpmvNative,
                    "layout triangle a_transpose diagonal n ap_buffer ap_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastZtpmv", CLBlastZtpmv, Java_org_zelk_blast_CLBlast_CLBlastZtpmvNative,
                    "layout triangle a_transpose diagonal n ap_buffer ap_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastStrsv", CLBlastStrsv, Java_org_zelk_blast_CLBlast_CLBlastStrsvNative,
                    "layout triangle a_transpose diagonal n a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDtrsv", CLBlastDtrsv, Java_org_zelk_blast_CLBlast_CLBlastDtrsvNative,
                    "layout triangle a_transpose diagonal n a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastCtrsv", CLBlastCtrsv, Java_org_zelk_blast_CLBlast_CLBlastCtrsvNative,
                    "layout triangle a_transpose diagonal n a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastZtrsv", CLBlastZtrsv, Java_org_zelk_blast_CLBlast_CLBlastZtrsvNative,
                    "layout triangle a_transpose diagonal n a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastStbsv", CLBlastStbsv, Java_org_zelk_blast_CLBlast_CLBlastStbsvNative,
                    "layout triangle a_transpose diagonal n k a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDtbsv", CLBlastDtbsv, Java_org_zelk_blast_CLBlast_CLBlastDtbsvNative,
                    "layout triangle a_transpose diagonal n k a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastCtbsv", CLBlastCtbsv, Java_org_zelk_blast_CLBlast_CLBlastCtbsvNative,
                    "layout triangle a_transpose diagonal n k a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastZtbsv", CLBlastZtbsv, Java_org_zelk_blast_CLBlast_CLBlastZtbsvNative,
                    "layout triangle a_transpose diagonal n k a_buffer a_offset a_ld x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastStpsv", CLBlastStpsv, Java_org_zelk_blast_CLBlast_CLBlastStpsvNative,
                    "layout triangle a_transpose diagonal n ap_buffer ap_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastDtpsv", CLBlastDtpsv, Java_org_zelk_blast_CLBlast_CLBlastDtpsvNative,
                    "layout triangle a_transpose diagonal n ap_buffer ap_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastCtpsv", CLBlastCtpsv, Java_org_zelk_blast_CLBlast_CLBlastCtpsvNative,
                    "layout triangle a_transpose diagonal n ap_buffer ap_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastZtpsv", CLBlastZtpsv, Java_org_zelk_blast_CLBlast_CLBlastZtpsvNative,
                    "layout triangle a_transpose diagonal n ap_buffer ap_offset x_buffer x_offset x_inc queue event"),
        makeRoutine("CLBlastSger", CLBlastSger, Java_org_zelk_blast_CLBlast_CLBlastSgerNative,
                    "layout m n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastDger", CLBlastDger, Java_org_zelk_blast_CLBlast_CLBlastDgerNative,
                    "layout m n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastCgeru", CLBlastCgeru, Java_org_zelk_blast_CLBlast_CLBlastCgeruNative,
                    "layout m n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastZgeru", CLBlastZgeru, Java_org_zelk_blast_CLBlast_CLBlastZgeruNative,
                    "layout m n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastCgerc", CLBlastCgerc, Java_org_zelk_blast_CLBlast_CLBlastCgercNative,
                    "layout m n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastZgerc", CLBlastZgerc, Java_org_zelk_blast_CLBlast_CLBlastZgercNative,
                    "layout m n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastCher", CLBlastCher, Java_org_zelk_blast_CLBlast_CLBlastCherNative,
                    "layout triangle n alpha x_buffer x_offset x_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastZher", CLBlastZher, Java_org_zelk_blast_CLBlast_CLBlastZherNative,
                    "layout triangle n alpha x_buffer x_offset x_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastChpr", CLBlastChpr, Java_org_zelk_blast_CLBlast_CLBlastChprNative,
                    "layout triangle n alpha x_buffer x_offset x_inc ap_buffer ap_offset queue event"),
        makeRoutine("CLBlastZhpr", CLBlastZhpr, Java_org_zelk_blast_CLBlast_CLBlastZhprNative,
                    "layout triangle n alpha x_buffer x_offset x_inc ap_buffer ap_offset queue event"),
        makeRoutine("CLBlastCher2", CLBlastCher2, Java_org_zelk_blast_CLBlast_CLBlastCher2Native,
                    "layout triangle n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastZher2", CLBlastZher2, Java_org_zelk_blast_CLBlast_CLBlastZher2Native,
                    "layout triangle n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastChpr2", CLBlastChpr2, Java_org_zelk_blast_CLBlast_CLBlastChpr2Native,
                    "layout triangle n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc ap_buffer ap_offset queue event"),
        makeRoutine("CLBlastZhpr2", CLBlastZhpr2, Java_org_zelk_blast_CLBlast_CLBlastZhpr2Native,
                    "layout triangle n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc ap_buffer ap_offset queue event"),
        makeRoutine("CLBlastSsyr", CLBlastSsyr, Java_org_zelk_blast_CLBlast_CLBlastSsyrNative,
                    "layout triangle n alpha x_buffer x_offset x_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastDsyr", CLBlastDsyr, Java_org_zelk_blast_CLBlast_CLBlastDsyrNative,
                    "layout triangle n alpha x_buffer x_offset x_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastSspr", CLBlastSspr, Java_org_zelk_blast_CLBlast_CLBlastSsprNative,
                    "layout triangle n alpha x_buffer x_offset x_inc ap_buffer ap_offset queue event"),
        makeRoutine("CLBlastDspr", CLBlastDspr, Java_org_zelk_blast_CLBlast_CLBlastDsprNative,
                    "layout triangle n alpha x_buffer x_offset x_inc ap_buffer ap_offset queue event"),
        makeRoutine("CLBlastSsyr2", CLBlastSsyr2, Java_org_zelk_blast_CLBlast_CLBlastSsyr2Native,
                    "layout triangle n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastDsyr2", CLBlastDsyr2, Java_org_zelk_blast_CLBlast_CLBlastDsyr2Native,
                    "layout triangle n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc a_buffer a_offset a_ld queue event"),
        makeRoutine("CLBlastSspr2", CLBlastSspr2, Java_org_zelk_blast_CLBlast_CLBlastSspr2Native,
                    "layout triangle n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc ap_buffer ap_offset queue event"),
        makeRoutine("CLBlastDspr2", CLBlastDspr2, Java_org_zelk_blast_CLBlast_CLBlastDspr2Native,
                    "layout triangle n alpha x_buffer x_offset x_inc y_buffer y_offset y_inc ap_buffer ap_offset queue event"),
        makeRoutine("CLBlastSsyrk", CLBlastSsyrk, Java_org_zelk_blast_CLBlast_CLBlastSsyrkNative,
                    "layout triangle a_transpose n k alpha a_buffer a_offset a_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastDsyrk", CLBlastDsyrk, Java_org_zelk_blast_CLBlast_CLBlastDsyrkNative,
                    "layout triangle a_transpose n k alpha a_buffer a_offset a_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastCsyrk", CLBlastCsyrk, Java_org_zelk_blast_CLBlast_CLBlastCsyrkNative,
                    "layout triangle a_transpose n k alpha a_buffer a_offset a_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastZsyrk", CLBlastZsyrk, Java_org_zelk_blast_CLBlast_CLBlastZsyrkNative,
                    "layout triangle a_transpose n k alpha a_buffer a_offset a_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastCherk", CLBlastCherk, Java_org_zelk_blast_CLBlast_CLBlastCherkNative,
                    "layout triangle a_transpose n k alpha a_buffer a_offset a_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastZherk", CLBlastZherk, Java_org_zelk_blast_CLBlast_CLBlastZherkNative,
                    "layout triangle a_transpose n k alpha a_buffer a_offset a_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastSsyr2k", CLBlastSsyr2k, Java_org_zelk_blast_CLBlast_CLBlastSsyr2kNative,
                    "layout triangle ab_transpose n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastDsyr2k", CLBlastDsyr2k, Java_org_zelk_blast_CLBlast_CLBlastDsyr2kNative,
                    "layout triangle ab_transpose n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastCsyr2k", CLBlastCsyr2k, Java_org_zelk_blast_CLBlast_CLBlastCsyr2kNative,
                    "layout triangle ab_transpose n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastZsyr2k", CLBlastZsyr2k, Java_org_zelk_blast_CLBlast_CLBlastZsyr2kNative,
                    "layout triangle ab_transpose n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastCher2k", CLBlastCher2k, Java_org_zelk_blast_CLBlast_CLBlastCher2kNative,
                    "layout triangle ab_transpose n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastZher2k", CLBlastZher2k, Java_org_zelk_blast_CLBlast_CLBlastZher2kNative,
                    "layout triangle ab_transpose n k alpha a_buffer a_offset a_ld b_buffer b_offset b_ld beta c_buffer c_offset c_ld queue event"),
        makeRoutine("CLBlastStrmm", CLBlastStrmm, Java_org_zelk_blast_CLBlast_CLBlastStrmmNative,
                    "layout side triangle a_transpose diagonal m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastDtrmm", CLBlastDtrmm, Java_org_zelk_blast_CLBlast_CLBlastDtrmmNative,
                    "layout side triangle a_transpose diagonal m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastCtrmm", CLBlastCtrmm, Java_org_zelk_blast_CLBlast_CLBlastCtrmmNative,
                    "layout side triangle a_transpose diagonal m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastZtrmm", CLBlastZtrmm, Java_org_zelk_blast_CLBlast_CLBlastZtrmmNative,
                    "layout side triangle a_transpose diagonal m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastStrsm", CLBlastStrsm, Java_org_zelk_blast_CLBlast_CLBlastStrsmNative,
                    "layout side triangle a_transpose diagonal m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastDtrsm", CLBlastDtrsm, Java_org_zelk_blast_CLBlast_CLBlastDtrsmNative,
                    "layout side triangle a_transpose diagonal m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastCtrsm", CLBlastCtrsm, Java_org_zelk_blast_CLBlast_CLBlastCtrsmNative,
                    "layout side triangle a_transpose diagonal m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastZtrsm", CLBlastZtrsm, Java_org_zelk_blast_CLBlast_CLBlastZtrsmNative,
                    "layout side triangle a_transpose diagonal m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastSomatcopy", CLBlastSomatcopy, Java_org_zelk_blast_CLBlast_CLBlastSomatcopyNative,
                    "layout a_transpose m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastDomatcopy", CLBlastDomatcopy, Java_org_zelk_blast_CLBlast_CLBlastDomatcopyNative,
                    "layout a_transpose m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastComatcopy", CLBlastComatcopy, Java_org_zelk_blast_CLBlast_CLBlastComatcopyNative,
                    "layout a_transpose m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastZomatcopy", CLBlastZomatcopy, Java_org_zelk_blast_CLBlast_CLBlastZomatcopyNative,
                    "layout a_transpose m n alpha a_buffer a_offset a_ld b_buffer b_offset b_ld queue event"),
        makeRoutine("CLBlastClearCache", CLBlastClearCache, Java_org_zelk_blast_CLBlast_CLBlastClearCacheNative,
                    ""),
        makeRoutine("CLBlastFillCache", CLBlastFillCache, Java_org_zelk_blast_CLBlast_CLBlastFillCacheNative,
                    "device"),
    };
}
}

// Builds the JNI method descriptor from kinds alone: an opening parenthesis, one descriptor per
// kind in order, then ")I". For kinds Size, Float, Buffer it gives "(JFLorg/zelk/cl_mem;)I"; an
// empty kinds list gives "()I". Parameter names play no part, so two routines with equal kinds get
// the same descriptor and are told apart only by javaName.
std::string Routine::javaSignature() const
{
    std::string signature = "(";
    // Walking kinds in order ties each descriptor piece to an argument position.
    // CallStaticIntMethodA reads the jvalue array in this same order, so position i of the
    // arguments must hold the type of kinds[i].
    for (ParameterKind kind : kinds)
    {
        // Appends without separators, as the descriptor grammar requires. Object types carry their
        // own terminating semicolon, so "JLorg/zelk/cl_mem;J" parses as long, object, long.
        signature += javaDescriptor(kind);
    }
    return signature + ")I";
}

// Calls the routine through its Java static method rather than through the JNI function pointer,
// so the call goes through the JVM's own method dispatch. Precondition: arguments holds one jvalue
// per kind, in order, each in the member the descriptor reads (i, j, f, d or l);
// zeroHandleArguments builds exactly that layout. The method is looked up again on every call;
// nothing keeps the jmethodID.
jint Routine::callThroughJava(JNIEnv* env, const std::vector<jvalue>& arguments) const
{
    // GetStaticMethodID needs the exact name and the full descriptor, and it initializes the class
    // first if that has not happened yet. javaName and javaSignature are both recomputed here and
    // again in the error message.
    jmethodID method = env->GetStaticMethodID(clblastClass(), javaName().c_str(), javaSignature().c_str());
    // A null result means the class has no static method with that name and descriptor. JNI then
    // also leaves a NoSuchMethodError pending.
    if (method == nullptr)
    {
        // Throwing stops a test from calling through a null jmethodID. The message carries both
        // the name and the descriptor, so a kind that disagrees with the Java declaration can be
        // read off by comparing the two.
        throw std::logic_error("no native method " + javaName() + javaSignature());
    }
    // If the Java side throws, the exception stays pending on return and the int result is not to
    // be relied on. Callers must take the exception before further JNI use, the rule callCaptured
    // follows on the exported path with takePendingException.
    return env->CallStaticIntMethodA(clblastClass(), method, arguments.data());
}

// Tests for an exact, case-sensitive match against the names listed in buildRoutines, so "x_" does
// not match "x_buffer". routinesWithEvent calls it with "event" to keep every routine except the
// two cache controls.
bool Routine::hasParameter(const std::string& parameter) const
{
    // A linear scan over the names. A name listed twice would simply match at its first position;
    // the result is the same either way.
    return std::find(parameters.begin(), parameters.end(), parameter) != parameters.end();
}

// Returns the single shared table. The vector is const and never modified after construction, so
// references and pointers into it stay valid for the rest of the program. routinesWithEvent and
// routineNamed rely on this when they hand out addresses of its elements.
const std::vector<Routine>& allRoutines()
{
    // A function-local static is built on the first call only. Since C++11 that initialization
    // happens exactly once even if several threads arrive together; later calls skip buildRoutines
    // entirely.
    static const std::vector<Routine> routines = buildRoutines();
    // Returns a reference, not a copy, so every caller sees the same Routine objects and the same
    // addresses.
    return routines;
}

// Finds a routine by its exact C name, for example "CLBlastSgemm". Any name absent from the table
// throws logic_error, so a mistyped name fails the test loudly instead of yielding an empty
// Routine.
const Routine& routineNamed(const std::string& name)
{
    // Binding with auto& refers to the static table itself. The reference returned below therefore
    // points into that table rather than into a local copy that would die on return.
    const auto& routines = allRoutines();
    // The first match wins. The comparison is whole-string and case-sensitive, so "clblastsgemm"
    // or "Sgemm" finds nothing and reaches the throw.
    auto found = std::find_if(routines.begin(), routines.end(), [&](const Routine& r) { return r.name == name; });
    // find_if returns end() when no element matched, which covers every name not in the table.
    if (found == routines.end())
    {
        // The message includes the requested name, so the failing lookup can be identified
        // directly from the test output.
        throw std::logic_error("no routine " + name);
    }
    // Dereferences the iterator into the static table. The Routine it refers to lives as long as
    // the program, so callers may keep the reference across tests.
    return *found;
}
