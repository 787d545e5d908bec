package org.zelk;

/** An OpenCL cl_platform_id handle, owned by the Java side. */
public final class cl_platform_id extends NativePointerObject
{
    public cl_platform_id()
    {
    }
}
