// A do-nothing CLBlast for the per-call benchmark: put first with LD_PRELOAD, these definitions take
// the place of CLBlast's own for every caller in the process, so that what is timed is the road to
// CLBlast and not CLBlast's work. The library under test stays as it is built.

#include <clblast_c.h>

CLBlastStatusCode CLBlastSgemm(const CLBlastLayout, const CLBlastTranspose, const CLBlastTranspose, const size_t,
                               const size_t, const size_t, const float, const cl_mem, const size_t, const size_t,
                               const cl_mem, const size_t, const size_t, const float, cl_mem, const size_t,
                               const size_t, cl_command_queue*, cl_event*)
{
    return CLBlastSuccess;
}

CLBlastStatusCode CLBlastSaxpy(const size_t, const float, const cl_mem, const size_t, const size_t, cl_mem,
                               const size_t, const size_t, cl_command_queue*, cl_event*)
{
    return CLBlastSuccess;
}

CLBlastStatusCode CLBlastZgemm(const CLBlastLayout, const CLBlastTranspose, const CLBlastTranspose, const size_t,
                               const size_t, const size_t, const cl_double2, const cl_mem, const size_t,
                               const size_t, const cl_mem, const size_t, const size_t, const cl_double2, cl_mem,
                               const size_t, const size_t, cl_command_queue*, cl_event*)
{
    return CLBlastSuccess;
}
