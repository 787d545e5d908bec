package org.zelk;

/** An OpenCL cl_sampler handle, owned by the Java side. */
public final class cl_sampler extends NativePointerObject
{
    public cl_sampler()
    {
    }
}
