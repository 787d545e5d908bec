package org.zelk;

/** An OpenCL cl_mem handle, owned by the Java side. */
public final class cl_mem extends NativePointerObject
{
    public cl_mem()
    {
    }
}
