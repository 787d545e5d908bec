package org.zelk;

/** An OpenCL cl_kernel handle, owned by the Java side. */
public final class cl_kernel extends NativePointerObject
{
    public cl_kernel()
    {
    }
}
